// Opening, closing, top-hat, black-hat and gradient against a scalar model written from the definitions:
// each pass is the extreme over the members of the odd mask (a zero column and row added left and top,
// anchor at the centre) on the extended source; the second pass of an opening or closing uses the point
// reflection (or, in the _L mode 1, the same mask) on the intermediate image, which the Border generation
// borders by the kind on all four sides and the _L generation grows over the in-memory sides from real
// pixels. Differences by type: 8u and 16u floor at 0, 16s saturates and 32f subtracts, each clamped to 0
// where the operation and generation say so; 1u is a AND NOT b. 32f sources hold no NaN or -0 here, so the
// extreme does not depend on the order of the members (the single-pass tests cover that order).
#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <iterator>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "support/test_code.h"
#include "wyq/wyqimage.h"
#include "wyq/wyqsignal.h"
#include "wyq/wyqvision.h"

namespace wyq::test {
namespace {

enum Op { Open, Close, Tophat, Blackhat, Gradient };
const char* const kOpName[] = {"open", "close", "tophat", "blackhat", "gradient"};

struct Mask {
  const char* name;
  int w, h;
  std::vector<uint8_t> m;
};
Mask shape(const char* name, int w, int h, const char* cells) {
  Mask k{name, w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h)};
  for (int i = 0; i < w * h; ++i) k.m[i] = static_cast<uint8_t>(cells[i] == '1' ? 1 + i % 5 : 0);
  return k;
}
std::vector<Mask> masks() {
  return {shape("L", 3, 3, "111100100"), shape("2x2one", 2, 2, "1000"), shape("row011", 3, 1, "011"),
          shape("asym5x3", 5, 3, "110011000100011"), shape("full3x3", 3, 3, "111111111"),
          shape("4x2", 4, 2, "01101011")};
}

// Members as offsets from the centre of the odd mask.
struct Member {
  int dx, dy;
};
struct Odd {
  int mw, mh;
  std::vector<Member> members;
  bool empty() const { return members.empty(); }
};
Odd oddOf(const Mask& k, bool reflected) {
  Odd o{k.w | 1, k.h | 1, {}};
  const int px = o.mw - k.w, py = o.mh - k.h, ax = (o.mw - 1) / 2, ay = (o.mh - 1) / 2;
  for (int r = 0; r < k.h; ++r)
    for (int c = 0; c < k.w; ++c)
      if (k.m[r * k.w + c]) {
        const int dx = c + px - ax, dy = r + py - ay;
        o.members.push_back(reflected ? Member{-dx, -dy} : Member{dx, dy});
      }
  return o;
}

// A canvas of channels-interleaved pixels with the region at (ox, oy).
template <class T>
struct Canvas {
  int cw, chh, ch, ox, oy;
  std::vector<T> px;
  T at(int x, int y, int c) const { return px[(static_cast<size_t>(y + oy) * cw + x + ox) * ch + c]; }
  T& ref(int x, int y, int c) { return px[(static_cast<size_t>(y + oy) * cw + x + ox) * ch + c]; }
};

template <class T>
T lowOf() { return std::is_same_v<T, float> ? -FLT_MAX : std::numeric_limits<T>::lowest(); }
template <class T>
T highOf() { return std::is_same_v<T, float> ? FLT_MAX : std::numeric_limits<T>::max(); }

// One pass over the w x h region of `in`: flags 0x10 above, 0x20 below, 0x40 left, 0x80 right name sides
// whose pixels are real; kind 1 replicate, 3 mirror, 5 extreme, 6 constant. bits: the values are 0 or 1.
template <class T>
Canvas<T> pass(const Canvas<T>& in, int w, int h, const Odd& k, uint32_t kind, uint32_t flags, const T* value, bool dilate,
               bool bits) {
  Canvas<T> out{w, h, in.ch, 0, 0, std::vector<T>(static_cast<size_t>(w) * h * in.ch)};
  const int L = (k.mw - 1) / 2, Tp = (k.mh - 1) / 2;
  const int rt = flags & 0x10 ? -Tp : 0, rb = flags & 0x20 ? h + Tp : h;
  const int cl = flags & 0x40 ? -L : 0, cr = flags & 0x80 ? w + L : w;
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
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < in.ch; ++c) {
        if (k.empty()) {
          out.ref(x, y, c) = in.at(x, y, c);
          continue;
        }
        bool first = true;
        T r{};
        for (const Member& m : k.members) {
          const int u = x + m.dx, v = y + m.dy;
          T val;
          if (u >= cl && u < cr && v >= rt && v < rb) val = in.at(u, v, c);
          else if (kind == 5) val = bits ? T(dilate ? 0 : 1) : (dilate ? lowOf<T>() : highOf<T>());
          else if (kind == 6) val = bits ? T(value[c] != 0) : value[c];
          else val = in.at(mapIdx(u, cl, cr), mapIdx(v, rt, rb), c);
          if (first || (dilate ? val > r : val < r)) r = val;
          first = false;
        }
        out.ref(x, y, c) = r;
      }
  return out;
}

// Difference kinds: 0 image type rules without a clamp, 1 with the clamp of negative results.
template <class T>
T diffOf(T a, T b, bool clamp, bool bits) {
  if (bits) return T(a && !b);
  if constexpr (std::is_same_v<T, float>) {
    const float d = a - b;
    return clamp && d < 0 ? 0.0f : d;
  } else {
    int64_t d = static_cast<int64_t>(a) - b;
    if (d < std::numeric_limits<T>::lowest()) d = std::numeric_limits<T>::lowest();
    if (d > std::numeric_limits<T>::max()) d = std::numeric_limits<T>::max();
    if (clamp && d < 0) d = 0;
    return static_cast<T>(d);
  }
}

struct Mode {
  int gen;  // 0 Border, 1 _L
  int mode;  // _L mode 0, 1 or 4
};

// The model of an operation over the region of src. word as the entry receives it.
template <class T>
Canvas<T> model(const Canvas<T>& src, int w, int h, const Mask& mask, Op op, uint32_t word, const T* value, Mode md,
                bool bits) {
  const Odd k1 = oddOf(mask, false);
  const Odd k2 = md.gen == 1 && md.mode == 1 ? k1 : oddOf(mask, true);
  const bool isFloat = std::is_same_v<T, float>, isS16 = std::is_same_v<T, int16_t>;
  auto combine = [&](const Canvas<T>& a, const Canvas<T>& b, bool clamp) {
    Canvas<T> d{w, h, src.ch, 0, 0, std::vector<T>(static_cast<size_t>(w) * h * src.ch)};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int c = 0; c < src.ch; ++c) d.ref(x, y, c) = diffOf(a.at(x, y, c), b.at(x, y, c), clamp, bits);
    return d;
  };
  if (op == Gradient) {
    // Both passes see the caller's in-memory sides (bits 8 to 11 never reach them as such).
    const uint32_t fl = word == 0xF0 ? 0xF0 : word & 0xF0;
    const uint32_t kind = word & 0xF;
    const Canvas<T> dil = pass(src, w, h, k1, kind, fl, value, true, bits);
    const Canvas<T> ero = pass(src, w, h, md.gen == 0 ? k1 : k2, kind, fl, value, false, bits);
    return combine(dil, ero, md.gen == 0 && isFloat);
  }
  const bool close = op == Close || op == Blackhat;
  Canvas<T> res;
  if (md.gen == 0) {
    uint32_t kind = word & 0xF;
    const uint32_t fl = word == 0xF0 ? 0xF0 : word & 0xF0;
    const uint32_t second = kind == 1 || kind == 3 || kind == 5 || kind == 6 ? kind : 5;
    if (!(kind == 1 || kind == 3 || kind == 5 || kind == 6)) kind = 6;  // 0xF0: every side real
    const Canvas<T> mid = pass(src, w, h, k1, kind, fl, value, close, bits);
    res = pass(mid, w, h, k2, second, 0, value, !close, bits);
  } else {
    const uint32_t memo = word & 0xF0, fp = (word & 0xF00) & ~(memo << 4);
    uint32_t K = word & 0xF;
    if (!(K == 1 || K == 3 || K == 5 || K == 6)) K = 5;
    const int L = (k2.mw - 1) / 2, Tp = (k2.mh - 1) / 2;
    const int left = memo & 0x40 ? L : 0, right = memo & 0x80 ? L : 0, top = memo & 0x10 ? Tp : 0,
              bottom = memo & 0x20 ? Tp : 0;
    Canvas<T> grown = src;
    grown.ox -= left;
    grown.oy -= top;
    Canvas<T> mid = pass(grown, w + left + right, h + top + bottom, k1, K, memo | (fp >> 4), value, close, bits);
    mid.ox = left;
    mid.oy = top;
    res = pass(mid, w, h, k2, K, memo, value, !close, bits);
  }
  if (op == Open || op == Close) return res;
  const bool clamp = md.gen == 0 ? isFloat : (isFloat || isS16) && md.mode != 4;
  return op == Tophat ? combine(src, res, clamp) : combine(res, src, clamp);
}

// ---------------------------------------------------------------------------------------------------------
// The entries under test, per type and layout.

struct Call {
  int gen;
  Op op;
  const void* src;
  intptr_t ss;
  int so;
  void* dst;
  intptr_t ds;
  int dof;
  intptr_t w, h;
  uint32_t word;
  const void* value;
  const void* spec;
  Wyq8u* buf;
};
using Entry = std::function<StatusCode(const Call&)>;

struct Layout {
  const char* name;
  int ch;
  ElemType code;
  int elem;  // bytes; 0 for 1u
  StatusCode (*advGetSize)(Size2D, Size2D, int32_t*, int32_t*);
  StatusCode (*advInit)(Size2D, const Wyq8u*, Size2D, MorphAdvSpec*, Wyq8u*);
  Entry run;
};

#define ADV_GREY(TN, T, BYVAL)                                                                                     \
  [](const Call& a) -> StatusCode {                                                                                \
    const T* s = static_cast<const T*>(a.src);                                                                     \
    T* d = static_cast<T*>(a.dst);                                                                                 \
    const T* v = static_cast<const T*>(a.value);                                                                   \
    const auto* sp = static_cast<const MorphAdvSpec*>(a.spec);                                                     \
    const auto* sl = static_cast<const MorphSpecPairL*>(a.spec);                                                   \
    const Size2D r{static_cast<int>(a.w), static_cast<int>(a.h)};                                                  \
    const Size2D_L rl{a.w, a.h};                                                                                   \
    const int ss = static_cast<int>(a.ss), ds = static_cast<int>(a.ds);                                            \
    if (a.gen == 0) switch (a.op) {                                                                                \
        case Open: return wyqiMorphOpenBorder_##TN##R(s, ss, d, ds, r, a.word, BYVAL, sp, a.buf);                  \
        case Close: return wyqiMorphCloseBorder_##TN##R(s, ss, d, ds, r, a.word, BYVAL, sp, a.buf);                \
        case Tophat: return wyqiMorphTophatBorder_##TN##R(s, ss, d, ds, r, a.word, BYVAL, sp, a.buf);              \
        case Blackhat: return wyqiMorphBlackhatBorder_##TN##R(s, ss, d, ds, r, a.word, BYVAL, sp, a.buf);          \
        default: return wyqiMorphGradientBorder_##TN##R(s, ss, d, ds, r, a.word, BYVAL, sp, a.buf);                \
      }                                                                                                            \
    switch (a.op) {                                                                                                \
      case Open: return wyqiMorphOpen_##TN##R_L(s, a.ss, d, a.ds, rl, a.word, v, sl, a.buf);                       \
      case Close: return wyqiMorphClose_##TN##R_L(s, a.ss, d, a.ds, rl, a.word, v, sl, a.buf);                     \
      case Tophat: return wyqiMorphTophat_##TN##R_L(s, a.ss, d, a.ds, rl, a.word, v, sl, a.buf);                   \
      case Blackhat: return wyqiMorphBlackhat_##TN##R_L(s, a.ss, d, a.ds, rl, a.word, v, sl, a.buf);               \
      default: return wyqiMorphGradient_##TN##R_L(s, a.ss, d, a.ds, rl, a.word, v, sl, a.buf);                     \
    }                                                                                                              \
  }
#define ONE (v ? *v : std::decay_t<decltype(*v)>{})
#define MANY v

StatusCode run1u(const Call& a) {
  const auto* s = static_cast<const Wyq8u*>(a.src);
  auto* d = static_cast<Wyq8u*>(a.dst);
  const auto* v = static_cast<const Wyq8u*>(a.value);
  const auto* sp = static_cast<const MorphAdvSpec*>(a.spec);
  const auto* sl = static_cast<const MorphSpecPairL*>(a.spec);
  const Size2D r{static_cast<int>(a.w), static_cast<int>(a.h)};
  const Size2D_L rl{a.w, a.h};
  const int ss = static_cast<int>(a.ss), ds = static_cast<int>(a.ds);
  const Wyq8u one = v ? *v : 0;
  if (a.gen == 0) switch (a.op) {
      case Open: return wyqiMorphOpenBorder_1u_C1R(s, ss, a.so, d, ds, a.dof, r, a.word, one, sp, a.buf);
      case Close: return wyqiMorphCloseBorder_1u_C1R(s, ss, a.so, d, ds, a.dof, r, a.word, one, sp, a.buf);
      case Tophat: return wyqiMorphTophatBorder_1u_C1R(s, ss, a.so, d, ds, a.dof, r, a.word, one, sp, a.buf);
      case Blackhat: return wyqiMorphBlackhatBorder_1u_C1R(s, ss, a.so, d, ds, a.dof, r, a.word, one, sp, a.buf);
      default: return wyqiMorphGradientBorder_1u_C1R(s, ss, a.so, d, ds, a.dof, r, a.word, one, sp, a.buf);
    }
  switch (a.op) {
    case Open: return wyqiMorphOpen_1u_C1R_L(s, a.ss, a.so, d, a.ds, a.dof, rl, a.word, v, sl, a.buf);
    case Close: return wyqiMorphClose_1u_C1R_L(s, a.ss, a.so, d, a.ds, a.dof, rl, a.word, v, sl, a.buf);
    case Tophat: return wyqiMorphTophat_1u_C1R_L(s, a.ss, a.so, d, a.ds, a.dof, rl, a.word, v, sl, a.buf);
    case Blackhat: return wyqiMorphBlackhat_1u_C1R_L(s, a.ss, a.so, d, a.ds, a.dof, rl, a.word, v, sl, a.buf);
    default: return wyqiMorphGradient_1u_C1R_L(s, a.ss, a.so, d, a.ds, a.dof, rl, a.word, v, sl, a.buf);
  }
}

const Layout k8uC1{"8u_C1", 1, 1, 1, wyqiMorphAdvGetSize_8u_C1R, wyqiMorphAdvInit_8u_C1R, ADV_GREY(8u_C1, Wyq8u, ONE)};
const Layout k8uC3{"8u_C3", 3, 1, 1, wyqiMorphAdvGetSize_8u_C3R, wyqiMorphAdvInit_8u_C3R, ADV_GREY(8u_C3, Wyq8u, MANY)};
const Layout k8uC4{"8u_C4", 4, 1, 1, wyqiMorphAdvGetSize_8u_C4R, wyqiMorphAdvInit_8u_C4R, ADV_GREY(8u_C4, Wyq8u, MANY)};
const Layout k16u{"16u_C1", 1, 5, 2, wyqiMorphAdvGetSize_16u_C1R, wyqiMorphAdvInit_16u_C1R, ADV_GREY(16u_C1, Wyq16u, ONE)};
const Layout k16s{"16s_C1", 1, 7, 2, wyqiMorphAdvGetSize_16s_C1R, wyqiMorphAdvInit_16s_C1R, ADV_GREY(16s_C1, Wyq16s, ONE)};
const Layout k32fC1{"32f_C1", 1, 13, 4, wyqiMorphAdvGetSize_32f_C1R, wyqiMorphAdvInit_32f_C1R, ADV_GREY(32f_C1, Wyq32f, ONE)};
const Layout k32fC3{"32f_C3", 3, 13, 4, wyqiMorphAdvGetSize_32f_C3R, wyqiMorphAdvInit_32f_C3R, ADV_GREY(32f_C3, Wyq32f, MANY)};
const Layout k32fC4{"32f_C4", 4, 13, 4, wyqiMorphAdvGetSize_32f_C4R, wyqiMorphAdvInit_32f_C4R, ADV_GREY(32f_C4, Wyq32f, MANY)};
const Layout k1u{"1u_C1", 1, 0, 0, wyqiMorphAdvGetSize_1u_C1R, wyqiMorphAdvInit_1u_C1R, run1u};

// A spec and a work buffer of exactly the queried sizes, the buffer against a guard page.
struct Prepared {
  std::vector<uint8_t> specMem;
  void* spec = nullptr;
  std::unique_ptr<GuardedBuffer<Wyq8u>> buf;
  size_t bufSize = 0;
};
Prepared prepare(const Layout& lay, int gen, int mode, const Mask& k, intptr_t w, intptr_t h, size_t specOffset) {
  Prepared p;
  intptr_t specSize = 0, bufSize = 0;
  if (gen == 0) {
    int32_t s = 0, b = 0;
    EXPECT_EQ(lay.advGetSize({static_cast<int>(w), static_cast<int>(h)}, {k.w, k.h}, &s, &b), StatusOk);
    specSize = s;
    bufSize = b;
  } else {
    EXPECT_EQ(wyqiMorphGetSpecSize_L({w, h}, {k.w, k.h}, lay.code, lay.ch, &specSize), StatusOk);
    EXPECT_EQ(wyqiMorphGetBufferSize_L({w, h}, {k.w, k.h}, lay.code, lay.ch, &bufSize), StatusOk);
  }
  p.specMem.assign(static_cast<size_t>(specSize) + specOffset, 0xEE);
  p.spec = p.specMem.data() + specOffset;
  p.buf = std::make_unique<GuardedBuffer<Wyq8u>>(static_cast<size_t>(bufSize), Guard::After);
  p.bufSize = static_cast<size_t>(bufSize);
  if (gen == 0) {
    EXPECT_EQ(lay.advInit({static_cast<int>(w), static_cast<int>(h)}, k.m.data(), {k.w, k.h},
                          static_cast<MorphAdvSpec*>(p.spec), p.buf->data()), StatusOk);
  } else {
    EXPECT_EQ(wyqiMorphInit_L({w, h}, k.m.data(), {k.w, k.h}, lay.code, lay.ch, static_cast<MorphSpecPairL*>(p.spec)),
              StatusOk);
    EXPECT_EQ(wyqiMorphSetMode_L(mode, static_cast<MorphSpecPairL*>(p.spec)), StatusOk);
  }
  return p;
}

constexpr int kMargin = 9;

template <class T>
Canvas<T> randomCanvas(int w, int h, int ch, bool bits, uint64_t seed) {
  Canvas<T> c{w + 2 * kMargin, h + 2 * kMargin, ch, kMargin, kMargin, {}};
  c.px.resize(static_cast<size_t>(c.cw) * c.chh * ch);
  Rng rng(seed);
  for (auto& p : c.px) {
    if (bits) p = static_cast<T>(rng.below(3) != 0);
    else if constexpr (std::is_same_v<T, float>) p = static_cast<float>(static_cast<int>(rng.below(300)) - 150) * 0.5f + 0.25f;
    else p = static_cast<T>(rng.next() >> 40);
  }
  return c;
}

// Packs a 0/1 canvas into bit rows whose column -kMargin starts at bit `off` of the row.
struct Bits {
  int step;
  std::vector<uint8_t> mem;
};
template <class T>
Bits pack(const Canvas<T>& c, int off) {
  Bits b{(c.cw + off + 7) / 8 + 3, {}};
  b.mem.assign(static_cast<size_t>(b.step) * c.chh, 0);
  for (int y = 0; y < c.chh; ++y)
    for (int x = 0; x < c.cw; ++x)
      if (c.px[static_cast<size_t>(y) * c.cw + x]) b.mem[y * b.step + (x + off) / 8] |= 1u << ((x + off) % 8);
  return b;
}

template <class T>
void checkGrey(const Layout& lay, Mode md, Op op, const Mask& k, const Prepared& p, int w, int h, uint32_t word,
               uint64_t seed) {
  const Canvas<T> src = randomCanvas<T>(w, h, lay.ch, false, seed);
  const T value[4] = {static_cast<T>(17), static_cast<T>(100), static_cast<T>(3), static_cast<T>(99)};
  SentinelImage<T> dst(w * lay.ch, h, 8, 4);
  const T* roi = src.px.data() + (static_cast<size_t>(kMargin) * src.cw + kMargin) * lay.ch;
  const int ss = src.cw * lay.ch * static_cast<int>(sizeof(T));
  const Call c{md.gen, op, roi, ss, 0, dst.data(), dst.step(), 0, w, h, word, value, p.spec, p.buf->data()};
  ASSERT_EQ(lay.run(c), StatusOk) << lay.name << " gen " << md.gen << " mode " << md.mode << " " << kOpName[op] << " "
                                  << k.name << " " << w << "x" << h << " word 0x" << std::hex << word;
  const Canvas<T> want = model(src, w, h, k, op, word, value, md, false);
  EXPECT_TRUE(dst.intact());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w * lay.ch; ++x)
      if (std::memcmp(&dst.row(y)[x], &want.px[static_cast<size_t>(y) * w * lay.ch + x], sizeof(T))) {
        ADD_FAILURE() << lay.name << " gen " << md.gen << " mode " << md.mode << " " << kOpName[op] << " " << k.name
                      << " " << w << "x" << h << " word 0x" << std::hex << word << std::dec << " at (" << x << ","
                      << y << "): got " << +dst.row(y)[x] << " want "
                      << +want.px[static_cast<size_t>(y) * w * lay.ch + x];
        return;
      }
}

void check1u(Mode md, Op op, const Mask& k, const Prepared& p, int w, int h, uint32_t word, int so, int dof,
             uint64_t seed) {
  const Canvas<uint8_t> src = randomCanvas<uint8_t>(w, h, 1, true, seed);
  const Bits sb = pack(src, so);
  const uint8_t* roi = sb.mem.data() + kMargin * sb.step + (kMargin + so) / 8;
  const int srcOff = (kMargin + so) % 8;
  const int dstep = (w + dof + 7) / 8 + 2;
  SentinelImage<uint8_t> dst(dstep, h, 8, 3);
  Rng rng(seed + 1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < dstep; ++x) dst.row(y)[x] = static_cast<uint8_t>(rng.next());
  std::vector<uint8_t> before(static_cast<size_t>(dstep) * h);
  for (int y = 0; y < h; ++y) std::memcpy(&before[static_cast<size_t>(y) * dstep], dst.row(y), dstep);
  const uint8_t value = 1;
  const Call c{md.gen, op, roi, sb.step, srcOff, dst.data(), dst.step(), dof, w, h, word, &value, p.spec, p.buf->data()};
  ASSERT_EQ(run1u(c), StatusOk) << "1u gen " << md.gen << " mode " << md.mode << " " << kOpName[op] << " " << k.name
                                << " " << w << "x" << h << " word 0x" << std::hex << word;
  const Canvas<uint8_t> want = model(src, w, h, k, op, word, &value, md, true);
  EXPECT_TRUE(dst.intact());
  for (int y = 0; y < h; ++y)
    for (int x = -dof; x < dstep * 8 - dof; ++x) {
      const int bit = x + dof;
      const int got = (dst.row(y)[bit / 8] >> (bit % 8)) & 1;
      const int exp = x >= 0 && x < w ? want.at(x, y, 0) : (before[static_cast<size_t>(y) * dstep + bit / 8] >> (bit % 8)) & 1;
      if (got != exp) {
        ADD_FAILURE() << "1u gen " << md.gen << " mode " << md.mode << " " << kOpName[op] << " " << k.name << " " << w
                      << "x" << h << " word 0x" << std::hex << word << std::dec << " offsets " << so << "/" << dof
                      << " at (" << x << "," << y << "): got " << got << " want " << exp;
        return;
      }
    }
}

const Mode kModes[] = {{0, 0}, {1, 0}, {1, 1}, {1, 4}};
// Border words; _L words (first-pass flags, grown sides, all sides).
const uint32_t kBorderWords[] = {1, 3, 5, 6, 0xF0, 0x11, 0xC6, 0xF3};
const uint32_t kWordsL[] = {1, 3, 5, 6, 0xF0, 0xF5, 0x101, 0x311, 0x16, 0xC5, 0x8A1, 0xF00 | 3};
const int kSizes[][2] = {{1, 1}, {7, 5}, {2, 9}, {13, 3}};

template <class T>
void sweep(const Layout& lay) {
  uint64_t seed = 1;
  for (const Mask& k : masks())
    for (const Mode& md : kModes) {
      const Prepared p = prepare(lay, md.gen, md.mode, k, 13, 9, seed % 5);
      for (int op = Open; op <= Gradient; ++op) {
        const uint32_t* words = md.gen == 0 ? kBorderWords : kWordsL;
        const size_t n = md.gen == 0 ? std::size(kBorderWords) : std::size(kWordsL);
        for (size_t i = 0; i < n; ++i) {
          uint32_t word = words[i];
          // The gradients take bits 0 to 7 and a kind or 0xF0; extreme only in the _L form.
          if (op == Gradient && md.gen == 0 && ((word & 0xF) == 5 || ((word & 0xF) == 0 && word != 0xF0))) continue;
          for (auto& s : kSizes) checkGrey<T>(lay, md, static_cast<Op>(op), k, p, s[0], s[1], word, ++seed);
        }
      }
    }
}

TEST(MorphComposite, EightBitMatchesTheModel) {
  sweep<Wyq8u>(k8uC1);
  sweep<Wyq8u>(k8uC3);
  sweep<Wyq8u>(k8uC4);
}
TEST(MorphComposite, SixteenBitMatchesTheModel) {
  sweep<Wyq16u>(k16u);
  sweep<Wyq16s>(k16s);
}
TEST(MorphComposite, FloatMatchesTheModel) {
  sweep<Wyq32f>(k32fC1);
  sweep<Wyq32f>(k32fC3);
  sweep<Wyq32f>(k32fC4);
}

TEST(MorphComposite, BitPackedMatchesTheModelAtEveryOffset) {
  uint64_t seed = 7;
  const uint32_t borderWords[] = {1, 5, 6, 0xF0, 0x11, 0xC6};
  const uint32_t wordsL[] = {1, 5, 6, 0xF0, 0xF5, 0x101, 0x311, 0x16, 0xC5, 0x8A1};
  for (const Mask& k : masks())
    for (const Mode& md : kModes) {
      const Prepared p = prepare(k1u, md.gen, md.mode, k, 70, 6, seed % 3);
      for (int op = Open; op <= Gradient; ++op) {
        const uint32_t* words = md.gen == 0 ? borderWords : wordsL;
        const size_t n = md.gen == 0 ? std::size(borderWords) : std::size(wordsL);
        for (size_t i = 0; i < n; ++i) {
          const uint32_t word = words[i];
          if (op == Gradient && md.gen == 0 && (word & 0xF) == 5) continue;
          for (auto& s : {std::array<int, 2>{1, 1}, {9, 4}, {70, 3}, {17, 6}}) {
            ++seed;
            check1u(md, static_cast<Op>(op), k, p, s[0], s[1], word, static_cast<int>(seed % 8),
                    static_cast<int>((seed / 8) % 8), seed);
          }
        }
      }
    }
}

// Tail widths of the widest vectors on small images.
TEST(MorphComposite, EveryWidth) {
  const Mask k = masks()[3];
  uint64_t seed = 3;
  for (const Layout* lay : {&k8uC3, &k16s, &k32fC4}) {
    for (const Mode& md : {Mode{0, 0}, Mode{1, 4}}) {
      const Prepared p = prepare(*lay, md.gen, md.mode, k, 131, 3, 1);
      for (int w = 1; w <= 131; w += 1 + w / 40) {
        const Op op = static_cast<Op>(w % 5);
        const uint32_t word = md.gen == 0 ? 1 : 0xF1;
        if (lay == &k8uC3) checkGrey<Wyq8u>(*lay, md, op, k, p, w, 1 + w % 3, word, ++seed);
        if (lay == &k16s) checkGrey<Wyq16s>(*lay, md, op, k, p, w, 1 + w % 3, word, ++seed);
        if (lay == &k32fC4) checkGrey<Wyq32f>(*lay, md, op, k, p, w, 1 + w % 3, word, ++seed);
      }
    }
  }
}

// The integer gradients against the model at every tail of the
// widest register (32 bytes) up to three of them and one more, and of the four-register steps (128 bytes)
// after one and two of them and at three and one more, heights 1 to 9: the source region with
// exactly the mask's reach readable around it and the destination, each flush against a no-access page on
// either side, the work buffer against one after it. Point-symmetric masks (the ellipses, the cross) in
// both generations and modes, an asymmetric one with the same mask for both passes, a mask of 255 members,
// full rectangles (rows folded one at a time and in pairs, and regions too low for the one-pass form),
// and each kind (the extreme too) with real and synthesised sides.
template <class T>
void checkGuarded(const Layout& lay, Mode md, Op op, const Mask& k, const Prepared& p, int w, int h, uint32_t word,
                  Guard g, uint64_t seed) {
  const int ch = lay.ch, L = (k.w | 1) / 2, Tp = (k.h | 1) / 2;
  const Canvas<T> canvas = randomCanvas<T>(w, h, ch, false, seed);
  const int cw = (w + 2 * L) * ch, rows = h + 2 * Tp, E = static_cast<int>(sizeof(T));
  GuardedImage<T> src(cw, rows, cw * E, g);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cw; ++x) src.row(y)[x] = canvas.at(x / ch - L, y - Tp, x % ch);
  const int n = w * ch;
  GuardedImage<T> dst(n, h, n * E, g);
  const T value[4] = {static_cast<T>(17), static_cast<T>(100), static_cast<T>(3), static_cast<T>(99)};
  const Call c{md.gen, op, src.row(Tp) + L * ch, cw * E, 0, dst.data(), dst.step(), 0, w, h, word, value,
               p.spec, p.buf->data()};
  ASSERT_EQ(lay.run(c), StatusOk) << lay.name << " gen " << md.gen << " " << kOpName[op] << " " << k.name << " " << w
                                  << "x" << h;
  const Canvas<T> want = model(canvas, w, h, k, op, word, value, md, false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < n; ++x)
      if (std::memcmp(&dst.row(y)[x], &want.px[static_cast<size_t>(y) * n + x], sizeof(T))) {
        ADD_FAILURE() << lay.name << " gen " << md.gen << " mode " << md.mode << " " << kOpName[op] << " " << k.name
                      << " " << w << "x" << h << " word 0x" << std::hex << word << std::dec << " at (" << x << "," << y
                      << "): got " << +dst.row(y)[x] << " want " << +want.px[static_cast<size_t>(y) * n + x];
        return;
      }
}

TEST(MorphComposite, IntegerGradientsOfMasksAtEveryTail) {
  std::string big(256, '1');
  big[0] = '0';
  const Mask kMasks[] = {shape("ellipse5", 5, 5, "0010011111111111111100100"), shape("cross", 3, 3, "010111010"),
                         shape("round7", 7, 7, "0001000011111001111101111111011111001111100001000"),
                         shape("asym5x3", 5, 3, "110011000100011"), shape("255", 16, 16, big.c_str()),
                         shape("rect3", 3, 3, "111111111"), shape("rect5x7", 5, 7, std::string(35, '1').c_str())};
  const uint32_t kBorderWords[] = {1, 3, 6, 0xF0, 0x11, 0xC6, 0x23};
  const uint32_t kWordsL[] = {1, 3, 5, 6, 0xF0, 0x31, 0xC6, 0x83};
  uint64_t seed = 11;
  for (const Layout* lay : {&k8uC1, &k8uC3, &k8uC4, &k16u, &k16s})
    for (const Mask& k : kMasks)
      for (const Mode& md : {Mode{0, 0}, Mode{1, 0}, Mode{1, 1}}) {
        const bool symmetric = std::string(k.name) != "asym5x3";
        if (!symmetric && md.gen == 1 && md.mode == 0) continue;  // the two-pass form, covered by the sweep
        // Row lengths in values: 1 .. 97 bytes, 128 .. 161 and 256 .. 289 bytes, 385 bytes, and rows of 512
        // values and more (whose edge outputs the full rectangles form apart from the rest); as pixel widths.
        std::vector<int> widths;
        const int e = lay->elem;
        for (auto [lo, hi] : {std::pair{1, 97}, std::pair{128, 161}, std::pair{256, 289}, std::pair{385, 385},
                              std::pair{512 * e, 512 * e + 33}})
          for (int b = lo; b <= hi; ++b) {
            const int w = (b / lay->elem + lay->ch - 1) / lay->ch;
            if (w > 0 && (widths.empty() || w > widths.back())) widths.push_back(w);
          }
        const int maxW = widths.back();
        const Prepared p = prepare(*lay, md.gen, md.mode, k, maxW, 9, 0);
        const uint32_t* words = md.gen == 0 ? kBorderWords : kWordsL;
        const size_t nw = md.gen == 0 ? std::size(kBorderWords) : std::size(kWordsL);
        const bool large = k.w > 7;
        for (size_t wi = 0; wi < widths.size(); wi += large ? 7 : 1)
          for (size_t i = 0; i < nw; ++i) {
            const int w = widths[wi];
            // Long rows: the rectangles, mirrored on all sides and with some sides real.
            if (w * lay->ch >= 512 && (std::strncmp(k.name, "rect", 4) != 0 || (i != 1 && i != nw - 1))) continue;
            const int h = 1 + (w + static_cast<int>(i)) % 9;
            const Guard g = (w + i) % 2 ? Guard::After : Guard::Before;
            if (lay->elem == 1) checkGuarded<Wyq8u>(*lay, md, Gradient, k, p, w, h, words[i], g, ++seed);
            else if (lay == &k16u) checkGuarded<Wyq16u>(*lay, md, Gradient, k, p, w, h, words[i], g, ++seed);
            else checkGuarded<Wyq16s>(*lay, md, Gradient, k, p, w, h, words[i], g, ++seed);
          }
      }
}

// The integer openings, closings, top-hats and black-hats of the plain kinds, made in strips of
// destination rows, against the model at every register tail: rows of 1 .. 97 bytes, 128 .. 161 and
// 256 .. 289 bytes and rows of 1,024 values and more (strips of the fewest rows, the first pass's strips
// of a mask that is not a full rectangle meeting real rows above and below); heights of one strip (their
// rows padded to 32 bytes leave room for it), of two strips and of three and more, so that the rows of
// a band begin the next one and every strip boundary falls at another place of the windows. The source
// holds exactly the mask's reach, source and destination against a no-access page on alternating sides,
// the work buffer against one after it. Full rectangles folded row by row and in pairs, the ellipse and
// the cross (first passes over strips), an asymmetric mask in same-mask mode; every kind, the extreme's
// fill differing between the two passes; every generation mode of the 16s clamp.
TEST(MorphComposite, IntegerOpeningsAndHatsInStripsAtEveryTail) {
  const Mask kMasks[] = {shape("rect3", 3, 3, "111111111"), shape("rect5x7", 5, 7, std::string(35, '1').c_str()),
                         shape("ellipse5", 5, 5, "0010011111111111111100100"), shape("cross", 3, 3, "010111010"),
                         shape("asym5x3", 5, 3, "110011000100011"), shape("rect1x3", 1, 3, "111")};
  const uint32_t kWords[] = {1, 3, 5, 6};
  const Op kOps[] = {Open, Close, Tophat, Blackhat};
  uint64_t seed = 5;
  for (const Layout* lay : {&k8uC1, &k8uC3, &k8uC4, &k16u, &k16s})
    for (const Mask& k : kMasks)
      for (const Mode& md : {Mode{1, 0}, Mode{1, 1}, Mode{1, 4}}) {
        // The asymmetric mask only with itself for both passes; the mode that keeps 16s negatives for 16s.
        if ((std::string(k.name) == "asym5x3") != (md.mode == 1)) continue;
        if (md.mode == 4 && lay != &k16s) continue;
        std::vector<int> widths;
        const int e = lay->elem;
        for (auto [lo, hi] : {std::pair{1, 97}, std::pair{128, 161}, std::pair{256, 289}, std::pair{1024 * e, 1024 * e + 33}})
          for (int b = lo; b <= hi; b += b > 97 ? 3 : 1 + b % 3) {
            const int w = (b / e + lay->ch - 1) / lay->ch;
            if (w > 0 && (widths.empty() || w > widths.back())) widths.push_back(w);
          }
        const Prepared p = prepare(*lay, md.gen, md.mode, k, widths.back(), 300, 0);
        for (size_t wi = 0; wi < widths.size(); ++wi) {
          const int w = widths[wi];
          ++seed;
          // One strip of up to 30 rows; two strips of 128 rows (rows of up to 512 bytes) or of 16 to 128;
          // many strips of the fewest rows for the long rows.
          const int kind = static_cast<int>(seed % 3);
          const int h = kind == 0 ? 20 + static_cast<int>(seed % 11) : kind == 1 ? 257 + static_cast<int>(seed % 40) : 33 + static_cast<int>(seed % 64);
          const Op op = kOps[(wi + seed / 7) % 4];
          const uint32_t word = kWords[(wi / 4 + seed) % 4];
          const Guard g = (w + wi) % 2 ? Guard::After : Guard::Before;
          if (lay->elem == 1) checkGuarded<Wyq8u>(*lay, md, op, k, p, w, h, word, g, seed);
          else if (lay == &k16u) checkGuarded<Wyq16u>(*lay, md, op, k, p, w, h, word, g, seed);
          else checkGuarded<Wyq16s>(*lay, md, op, k, p, w, h, word, g, seed);
        }
      }
}

// Bit-packed composites at every tail of the widest register of the passes (256 pixels) up to three of them
// and one more, and of the 64-pixel words of the difference, heights 1 to 9, rectangles and one mask whose
// rows differ.
TEST(MorphComposite, BitPackedEveryTail) {
  const Mask rect = masks()[4], row = masks()[2], odd = masks()[0];
  std::vector<int> widths;
  for (int w = 1; w <= 131; w += 1 + w / 30) widths.push_back(w);
  for (int k = 3; k <= 12; ++k) widths.push_back(64 * k - 1 + k % 3);
  widths.push_back(3 * 256 + 1);
  uint64_t seed = 11;
  for (const Mask* k : {&rect, &row, &odd})
    for (const Mode& md : {Mode{0, 0}, Mode{1, 1}}) {
      const Prepared p = prepare(k1u, md.gen, md.mode, *k, 3 * 256 + 1, 9, seed % 3);
      for (int w : widths) {
        ++seed;
        const Op op = static_cast<Op>(seed % 5);
        const uint32_t word = md.gen == 0 ? (seed % 2 ? 1u : 6u) : (seed % 2 ? 0xF1u : 0x16u);
        // One source and destination offset in every third case: the difference's bytes then line up.
        const int so = static_cast<int>(seed % 8), dof = seed % 3 ? static_cast<int>((seed / 8) % 8) : so;
        check1u(md, op, *k, p, w, 1 + static_cast<int>(seed % 9), word, so, dof, seed);
      }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Worked cases.

TEST(MorphComposite, TophatAndBlackhatOfOneBrightPixel) {
  const Mask k = masks()[4];
  for (int gen = 0; gen < 2; ++gen) {
    const Prepared p = prepare(k8uC1, gen, 0, k, 7, 7, 0);
    std::vector<Wyq8u> s(49, 100), d(49);
    s[24] = 200;
    const Wyq8u v = 0;
    for (Op op : {Tophat, Blackhat}) {
      ASSERT_EQ(k8uC1.run({gen, op, s.data(), 7, 0, d.data(), 7, 0, 7, 7, BorderRepl, &v, p.spec, p.buf->data()}), StatusOk);
      for (int i = 0; i < 49; ++i) EXPECT_EQ(d[i], op == Tophat && i == 24 ? 100 : 0) << gen << " " << op << " " << i;
    }
  }
}

TEST(MorphComposite, SignedTophatNegativesByGenerationAndMode) {
  const Wyq16s v = 32767;
  // An opening that exceeds the source: a bright constant border and a one-row mask reaching over it.
  const Mask row = shape("row111", 3, 1, "111");
  std::vector<Wyq16s> s2 = {-32768, -32768, -32768, 5};
  std::vector<Wyq16s> d2(4);
  Prepared q = prepare(k16s, 1, 0, row, 4, 1, 0);
  auto* pq = static_cast<MorphSpecPairL*>(q.spec);
  ASSERT_EQ(wyqiMorphTophat_16s_C1R_L(s2.data(), 8, d2.data(), 8, {4, 1}, BorderConst, &v, pq, q.buf->data()), StatusOk);
  EXPECT_EQ(d2[3], 0);
  ASSERT_EQ(wyqiMorphSetMode_L(MorphModeKeepNegative, pq), StatusOk);
  ASSERT_EQ(wyqiMorphTophat_16s_C1R_L(s2.data(), 8, d2.data(), 8, {4, 1}, BorderConst, &v, pq, q.buf->data()), StatusOk);
  EXPECT_LT(d2[3], 0);
  Prepared b = prepare(k16s, 0, 0, row, 4, 1, 0);
  ASSERT_EQ(wyqiMorphTophatBorder_16s_C1R(s2.data(), 8, d2.data(), 8, {4, 1}, BorderConst, 32767,
                                          static_cast<const MorphAdvSpec*>(b.spec), b.buf->data()), StatusOk);
  EXPECT_LT(d2[3], 0);
}

TEST(MorphComposite, FloatTwoLevelGradientAndBitPackedBlock) {
  const Mask k = masks()[4];
  const Prepared p = prepare(k32fC1, 0, 0, k, 8, 4, 0);
  std::vector<Wyq32f> s(32), d(32);
  for (int i = 0; i < 32; ++i) s[i] = i % 8 >= 4 ? 1.0f : 0.0f;
  ASSERT_EQ(wyqiMorphGradientBorder_32f_C1R(s.data(), 32, d.data(), 32, {8, 4}, BorderRepl, 0,
                                            static_cast<const MorphAdvSpec*>(p.spec), p.buf->data()), StatusOk);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(d[i], i % 8 == 3 || i % 8 == 4 ? 1.0f : 0.0f) << i;

  const Prepared q = prepare(k1u, 0, 0, k, 7, 7, 0);
  std::vector<Wyq8u> bs(7, 0), bd(7, 0);
  bs[3] = 1 << 3;
  ASSERT_EQ(wyqiMorphGradientBorder_1u_C1R(bs.data(), 1, 0, bd.data(), 1, 0, {7, 7}, BorderConst, 0,
                                           static_cast<const MorphAdvSpec*>(q.spec), q.buf->data()), StatusOk);
  for (int y = 0; y < 7; ++y) EXPECT_EQ(bd[y], y >= 2 && y <= 4 ? 0x1C : 0) << y;
}

TEST(MorphComposite, SameMaskModeShiftsTheOpening) {
  // f = 0, 5, 5 with the one-row {0, 1, 1}: mode 1 gives 5 at x = 0 (the reflected mask gives 0 there).
  const Mask k = masks()[2];
  const Wyq8u s[3] = {0, 5, 5};
  Wyq8u d[3];
  const Wyq8u v = 0;
  Prepared p = prepare(k8uC1, 1, 1, k, 3, 1, 0);
  ASSERT_EQ(wyqiMorphOpen_8u_C1R_L(s, 3, d, 3, {3, 1}, BorderRepl, &v, static_cast<MorphSpecPairL*>(p.spec), p.buf->data()), StatusOk);
  EXPECT_EQ(d[0], 5);
  ASSERT_EQ(wyqiMorphSetMode_L(0, static_cast<MorphSpecPairL*>(p.spec)), StatusOk);
  ASSERT_EQ(wyqiMorphOpen_8u_C1R_L(s, 3, d, 3, {3, 1}, BorderRepl, &v, static_cast<MorphSpecPairL*>(p.spec), p.buf->data()), StatusOk);
  EXPECT_EQ(d[0], 0);
}

// ---------------------------------------------------------------------------------------------------------
// Growth and placement against guard pages.

// A source whose readable memory ends right after the reach: rows above/below and columns left/right
// exist exactly as far as the word allows both passes to read.
TEST(MorphComposite, GrownPassesReadNoFurtherThanTheirReach) {
  const Mask k = shape("full5x5", 5, 5, "1111111111111111111111111");
  struct Case {
    uint32_t word;
    int above, below, left, right;  // readable pixels beyond each side
  };
  // The second mask reaches 2; an in-memory side lets both passes read 4, a first-pass side 2.
  const Case cases[] = {{0xF5, 4, 4, 4, 4}, {0xF0, 4, 4, 4, 4}, {0x101, 2, 0, 0, 0},
                        {0x311, 4, 2, 0, 0}, {0x16, 4, 0, 0, 0}, {0x8C1, 0, 0, 4, 4}};
  for (const Case& c : cases)
    for (Guard g : {Guard::After, Guard::Before}) {
      const int w = 9, h = 6;
      const int fullW = w + c.left + c.right, fullH = h + c.above + c.below;
      GuardedImage<Wyq32f> img(fullW, fullH, fullW * 4, g);
      Canvas<Wyq32f> model_{fullW, fullH, 1, c.left, c.above, std::vector<Wyq32f>(static_cast<size_t>(fullW) * fullH)};
      Rng rng(c.word);
      for (int y = 0; y < fullH; ++y)
        for (int x = 0; x < fullW; ++x)
          img.row(y)[x] = model_.px[static_cast<size_t>(y) * fullW + x] = static_cast<float>(rng.below(50));
      const Prepared p = prepare(k32fC1, 1, 0, k, w, h, 0);
      SentinelImage<Wyq32f> dst(w, h);
      const Wyq32f v = 3;
      const Wyq32f* roi = img.row(c.above) + c.left;
      ASSERT_EQ(wyqiMorphClose_32f_C1R_L(roi, img.step(), dst.data(), dst.step(), {w, h}, c.word, &v,
                                         static_cast<const MorphSpecPairL*>(p.spec), p.buf->data()), StatusOk)
          << std::hex << c.word;
      const Canvas<Wyq32f> want = model(model_, w, h, k, Close, c.word, &v, Mode{1, 0}, false);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) EXPECT_EQ(dst.row(y)[x], want.at(x, y, 0)) << std::hex << c.word << std::dec << " " << x << "," << y;
    }
}

// The first pass over a region grown to 31 x 40 needs more work area than twice the region's own single
// pass size; the intermediate image must lie beyond it.
TEST(MorphComposite, GrownFirstPassKeepsClearOfTheImage) {
  std::vector<char> cells(31 * 31, '1');
  cells.push_back(0);
  const Mask k = shape("31x31", 31, 31, cells.data());
  struct Sz {
    int w, h;
  };
  for (Sz s : {Sz{1, 40}, Sz{1, 1}, Sz{3, 2}}) {
    const Prepared p = prepare(k32fC4, 1, 0, k, s.w, s.h, 0);
    const Canvas<Wyq32f> src = [&] {
      Canvas<Wyq32f> c{s.w + 64, s.h + 64, 4, 32, 32, {}};
      c.px.resize(static_cast<size_t>(c.cw) * c.chh * 4);
      Rng rng(5);
      for (auto& x : c.px) x = static_cast<float>(rng.below(1000));
      return c;
    }();
    const Wyq32f* roi = src.px.data() + (static_cast<size_t>(32) * src.cw + 32) * 4;
    SentinelImage<Wyq32f> dst(4 * s.w, s.h);
    const Wyq32f v[4] = {1, 2, 3, 4};
    for (Op op : {Open, Gradient}) {
      ASSERT_EQ(k32fC4.run({1, op, roi, src.cw * 16, 0, dst.data(), dst.step(), 0, s.w, s.h, 0xC5, v, p.spec, p.buf->data()}),
                StatusOk);
      const Canvas<Wyq32f> want = model(src, s.w, s.h, k, op, 0xC5, v, Mode{1, 0}, false);
      EXPECT_TRUE(dst.intact());
      for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < 4 * s.w; ++x) ASSERT_EQ(dst.row(y)[x], want.at(x / 4, y, x % 4)) << s.w << "x" << s.h << " " << x << "," << y;
    }
  }
}

TEST(MorphComposite, OpeningInPlaceEqualsSeparateAndDifferencesRefuse) {
  const Mask k = masks()[3];
  for (int gen = 0; gen < 2; ++gen) {
    const Prepared p = prepare(k8uC3, gen, 0, k, 11, 7, 0);
    const Canvas<Wyq8u> src = randomCanvas<Wyq8u>(11, 7, 3, false, 4);
    std::vector<Wyq8u> img(11 * 7 * 3), sep(11 * 7 * 3);
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 33; ++x) img[y * 33 + x] = src.at(x / 3, y, x % 3);
    const std::vector<Wyq8u> orig = img;
    const Wyq8u v[3] = {1, 2, 3};
    for (Op op : {Open, Close}) {
      img = orig;
      ASSERT_EQ(k8uC3.run({gen, op, orig.data(), 33, 0, sep.data(), 33, 0, 11, 7, 1, v, p.spec, p.buf->data()}), StatusOk);
      ASSERT_EQ(k8uC3.run({gen, op, img.data(), 33, 0, img.data(), 33, 0, 11, 7, 1, v, p.spec, p.buf->data()}), StatusOk);
      EXPECT_EQ(img, sep);
    }
    for (Op op : {Tophat, Blackhat, Gradient}) {
      img = orig;
      EXPECT_EQ(k8uC3.run({gen, op, img.data(), 33, 0, img.data(), 33, 0, 11, 7, 1, v, p.spec, p.buf->data()}), ErrInPlace);
      EXPECT_EQ(img, orig);
    }
  }
  // Every layout's differences, both generations.
  for (const Layout* lay : {&k8uC1, &k8uC4, &k16u, &k16s, &k32fC1, &k32fC3, &k32fC4, &k1u})
    for (int gen = 0; gen < 2; ++gen) {
      const Prepared p = prepare(*lay, gen, 0, k, 4, 4, 0);
      std::vector<uint8_t> img(4 * 64, 0);
      const float v[4] = {};
      for (Op op : {Tophat, Blackhat, Gradient})
        EXPECT_EQ(lay->run({gen, op, img.data(), 64, 0, img.data(), 64, 0, 4, 4, 1, v, p.spec, p.buf->data()}), ErrInPlace)
            << lay->name << " " << gen << " " << op;
    }
}

// rows x rowValues values of a 32f image: one in range / 8 each of NaN, −NaN, +0, −0, +inf, −inf, 1.5 and
// −2.25 (without the NaNs when noNaN), the rest multiples of 0.5 from −(range − 8) / 2 on.
void fillSpecials(GuardedImage<Wyq32f>& img, int rowValues, int rows, uint64_t seed, uint32_t range, bool noNaN) {
  static const float kSpecials[] = {NAN, -NAN, 0.0f, -0.0f, INFINITY, -INFINITY, 1.5f, -2.25f};
  Rng rng(seed);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < rowValues; ++x) {
      const uint32_t r = static_cast<uint32_t>(rng.below(range)) | (noNaN ? 2u : 0u);
      img.row(y)[x] = r < 8 ? kSpecials[r] : static_cast<float>(static_cast<int>(r) - static_cast<int>(range - 8)) * 0.5f;
    }
}

// Fills the region's source in a guarded image of w x h pixels of ch values with m readable pixels on
// every side (fillSpecials, without NaN where w + h is even: masks of five rows pair destination rows only
// there); returns the region's first pixel.
const Wyq32f* fillSource(GuardedImage<Wyq32f>& src, int w, int h, int ch, int m) {
  const int sw = (w + 2 * m) * ch;
  fillSpecials(src, sw, h + 2 * m, static_cast<uint64_t>(w * 131 + h * 7 + ch), 40, (w + h) % 2 == 0);
  return src.row(m) + m * ch;
}

// The 32f hats are the opening (closing) entry, the image subtraction and, unless negatives are kept, the
// signal threshold at 0 row by row: bit for bit, NaN, -0 and infinities included, at every vector tail of
// each build (widths 1 to 25 pixels), source and destination flush against a no-access page.
// An export of another library (the vision library does not export it): this test's own build, else the
// library's first build here (not every library has every build; each build gives the same bits).
template <class F>
F sameBuildExport(const char* stem, const char* name) {
  std::string error;
  const std::vector<Build> builds = runnableBuilds(stem, &error);
  for (const Build& b : builds)
    if (b.code == WYQ_TEST_CODE) return reinterpret_cast<F>(exportOf(b, name, &error));
  if (!builds.empty()) return reinterpret_cast<F>(exportOf(builds[0], name, &error));
  ADD_FAILURE() << stem << " " << name << ": " << error;
  return nullptr;
}

TEST(MorphComposite, FloatHatsEqualTheExportedPassesBitForBit) {
  const auto sub1 = sameBuildExport<decltype(&wyqiSub_32f_C1R)>("wyqimage", "wyqiSub_32f_C1R");
  const auto sub3 = sameBuildExport<decltype(&wyqiSub_32f_C3R)>("wyqimage", "wyqiSub_32f_C3R");
  const auto sub4 = sameBuildExport<decltype(&wyqiSub_32f_C4R)>("wyqimage", "wyqiSub_32f_C4R");
  const auto threshold = sameBuildExport<decltype(&wyqsThreshold_LT_32f)>("wyqsignal", "wyqsThreshold_LT_32f");
  ASSERT_TRUE(sub1 && sub3 && sub4 && threshold);
  const Mask k = shape("full3x3", 3, 3, "111111111");
  const uint32_t wordsB[] = {1, 3, 5, 6, 0xF0};
  const uint32_t wordsL[] = {1, 3, 5, 6, 0xF0, 0x311};
  const int kMaxW = 25, kMaxH = 9, m = 2;  // m: the reach of both passes over in-memory sides
  for (const Layout* lay : {&k32fC1, &k32fC3, &k32fC4})
    for (const Mode md : {Mode{0, 0}, Mode{1, 0}, Mode{1, MorphModeKeepNegative}}) {
      const Prepared p = prepare(*lay, md.gen, md.mode, k, kMaxW, kMaxH, 0);
      const bool clamp = md.mode != MorphModeKeepNegative;
      const int ch = lay->ch;
      for (int w = 1; w <= kMaxW; ++w)
        for (int h = 1; h <= kMaxH; ++h)
          for (Guard g : {Guard::After, Guard::Before}) {
            const int sw = (w + 2 * m) * ch, n = w * ch;
            GuardedImage<Wyq32f> src(sw, h + 2 * m, sw * 4, g);
            fillSpecials(src, sw, h + 2 * m, static_cast<uint64_t>(w * 131 + h * 7 + ch), 24, false);
            const Wyq32f* roi = src.row(m) + m * ch;
            GuardedImage<Wyq32f> got(n, h, n * 4, g), want(n, h, n * 4, g);
            const float value[4] = {-0.0f, NAN, 2.0f, -INFINITY};
            for (Op op : {Tophat, Blackhat})
              for (uint32_t word : md.gen == 0 ? std::vector<uint32_t>(std::begin(wordsB), std::end(wordsB))
                                               : std::vector<uint32_t>(std::begin(wordsL), std::end(wordsL))) {
                const Op pass = op == Tophat ? Open : Close;
                ASSERT_EQ(lay->run({md.gen, pass, roi, src.step(), 0, want.data(), want.step(), 0, w, h, word, value,
                                    p.spec, p.buf->data()}), StatusOk);
                const Size2D r{w, h};
                auto sub = [&](const Wyq32f* a, int as, const Wyq32f* b, int bs) {  // want = b - a
                  return (ch == 1 ? sub1 : ch == 3 ? sub3 : sub4)(a, as, b, bs, want.data(), want.step(), r);
                };
                ASSERT_EQ(op == Tophat ? sub(want.data(), want.step(), roi, src.step())
                                       : sub(roi, src.step(), want.data(), want.step()), StatusOk);
                if (clamp)
                  for (int y = 0; y < h; ++y) ASSERT_EQ(threshold(want.row(y), want.row(y), n, 0.0f), StatusOk);
                std::memset(got.data(), 0x5A, static_cast<size_t>(n) * 4 * h);
                ASSERT_EQ(lay->run({md.gen, op, roi, src.step(), 0, got.data(), got.step(), 0, w, h, word, value,
                                    p.spec, p.buf->data()}), StatusOk);
                for (int y = 0; y < h; ++y)
                  ASSERT_EQ(std::memcmp(got.row(y), want.row(y), static_cast<size_t>(n) * 4), 0)
                      << lay->name << " gen " << md.gen << " mode " << md.mode << " " << kOpName[op] << " " << w << "x"
                      << h << " word 0x" << std::hex << word << std::dec << " row " << y;
              }
          }
    }
}

// The 32f openings and closings (_L) against their two exported passes into a separate image: full
// rectangles (the second pass runs over the first pass's output in the destination where its bottom rows
// are replicated or constant; five rows pair destination rows where no NaN is near), a 1 x 1, a cross and
// a disc (the intermediate image), every border kind, one, three and four channels, widths 1 … 25 pixels
// and rows of 600 values (read in place by the row pass), heights 1 … 9 (every one for the full 3 x 3 and
// the long rows), NaN, −NaN, ±0, ±inf data (and data without NaN), every image flush against a no-access
// page; and a destination overlapping the source one row down. Rows of 4,096 values at heights of a strip
// and the rest and of several strips (a 1 x 21 column's strips taller than their least rows; the 3 x 3 on
// images past 16 MiB), the hats there too: the opening (closing), the exported subtraction and the
// threshold.
TEST(MorphComposite, FloatOpeningsEqualTheirTwoPasses) {
  struct Fns {
    const char* name;
    int ch;
    decltype(&wyqiDilate_32f_C1R_L) dilate, erode;
    decltype(&wyqiMorphOpen_32f_C1R_L) open, close, tophat, blackhat;
    const char* sub;
  };
  const Fns fns[] = {{"32f C1", 1, wyqiDilate_32f_C1R_L, wyqiErode_32f_C1R_L, wyqiMorphOpen_32f_C1R_L,
                      wyqiMorphClose_32f_C1R_L, wyqiMorphTophat_32f_C1R_L, wyqiMorphBlackhat_32f_C1R_L, "wyqiSub_32f_C1R_L"},
                     {"32f C3", 3, wyqiDilate_32f_C3R_L, wyqiErode_32f_C3R_L, wyqiMorphOpen_32f_C3R_L,
                      wyqiMorphClose_32f_C3R_L, wyqiMorphTophat_32f_C3R_L, wyqiMorphBlackhat_32f_C3R_L, "wyqiSub_32f_C3R_L"},
                     {"32f C4", 4, wyqiDilate_32f_C4R_L, wyqiErode_32f_C4R_L, wyqiMorphOpen_32f_C4R_L,
                      wyqiMorphClose_32f_C4R_L, wyqiMorphTophat_32f_C4R_L, wyqiMorphBlackhat_32f_C4R_L, "wyqiSub_32f_C4R_L"}};
  const Mask kMasks[] = {shape("3x3", 3, 3, "111111111"), shape("1x3", 1, 3, "111"), shape("3x1", 3, 1, "111"),
                         shape("2x2", 2, 2, "1111"),      shape("4x4", 4, 4, "1111111111111111"),
                         shape("5x5", 5, 5, "1111111111111111111111111"), shape("1x1", 1, 1, "1"),
                         shape("cross", 3, 3, "010111010"), shape("disc5", 5, 5, "0010011111111111111100100"),
                         shape("1x21", 1, 21, std::string(21, '1').c_str())};
  const uint32_t words[] = {1, 3, 5, 6};
  const float value[4] = {-0.0f, NAN, 2.0f, -INFINITY};
  const auto threshold = sameBuildExport<decltype(&wyqsThreshold_LT_32f)>("wyqsignal", "wyqsThreshold_LT_32f");
  ASSERT_TRUE(threshold);
  struct Sz {
    int w, h;
    bool strips;  // the long rows of several strips
  };
  for (const Fns& f : fns) {
    const auto sub = sameBuildExport<decltype(&wyqiSub_32f_C1R_L)>("wyqimage", f.sub);
    ASSERT_TRUE(sub);
    const int ch = f.ch;
    for (const Mask& k : kMasks) {
      const bool full = std::string(k.name) == "3x3", tall = k.h > 5;
      std::vector<Sz> sizes;
      if (!tall) {
        for (int w = 1; w <= 25; ++w)
          for (int h = 1; h <= 9; ++h)
            if (full || h == 1 + w % 9) sizes.push_back({w, h, false});
        for (int h = 1; h <= 9; ++h) sizes.push_back({600 / ch, h, false});
        // Strips of 64 rows here: one and the rest, three and the rest (the masks of each second pass); a
        // full rectangle's pairs take strips only beyond 16 MiB an image (else the pass in place serves).
        if (k.w == 5 || k.w == 2 || std::string(k.name) == "cross")
          for (int h : {129, 200}) sizes.push_back({4096 / ch, h, true});
        if (full) sizes.push_back({4096 / ch, 1100, true});
      } else {
        sizes.push_back({4096 / ch, 129, true});
      }
      const int maxW = 4096 / ch, maxH = 1100;
      std::vector<uint8_t> spec;
      intptr_t specSize = 0, bufSize = 0;
      ASSERT_EQ(wyqiMorphGetSpecSize_L({maxW, maxH}, {k.w, k.h}, 13, ch, &specSize), StatusOk);
      ASSERT_EQ(wyqiMorphGetBufferSize_L({maxW, maxH}, {k.w, k.h}, 13, ch, &bufSize), StatusOk);
      spec.resize(static_cast<size_t>(specSize));
      auto* pair = reinterpret_cast<MorphSpecPairL*>(spec.data());
      ASSERT_EQ(wyqiMorphInit_L({maxW, maxH}, k.m.data(), {k.w, k.h}, 13, ch, pair), StatusOk);
      const MorphSpecL* passSpec[2];  // the record's first two words: the first and the second pass's spec
      std::memcpy(passSpec, spec.data(), sizeof passSpec);
      GuardedBuffer<Wyq8u> buf(static_cast<size_t>(bufSize), Guard::After);
      for (const Sz& z : sizes)
        for (Guard g : {Guard::After, Guard::Before}) {
          const int w = z.w, h = z.h;
          if (h > 1000 && g == Guard::Before) continue;  // 18 MB an image: one side
          const int m = tall ? 40 : 1;  // a margin around the region, so that the overlapping destination fits
          const int sw = (w + 2 * m) * ch, n = w * ch;
          GuardedImage<Wyq32f> src(sw, h + 2 * m, sw * 4, g);
          const Wyq32f* roi = fillSource(src, w, h, ch, m);
          const Size2D_L r{w, h};
          GuardedImage<Wyq32f> got(n, h, n * 4, g), want(n, h, n * 4, g);
          GuardedImage<Wyq32f> mid(n, h, n * 4, g);  // the reference's intermediate
          auto same = [&](const char* what, uint32_t word) {
            for (int y = 0; y < h; ++y)
              ASSERT_EQ(std::memcmp(got.row(y), want.row(y), static_cast<size_t>(n) * 4), 0)
                  << f.name << " " << k.name << " " << what << " " << w << "x" << h << " word 0x" << std::hex << word
                  << std::dec << " row " << y;
          };
          for (int close = 0; close < 2; ++close)
            for (uint32_t word : words) {
              const BorderWord bw = static_cast<BorderWord>(word);
              auto first = close ? f.dilate : f.erode, second = close ? f.erode : f.dilate;
              ASSERT_EQ(first(roi, src.step(), mid.data(), mid.step(), r, bw, value, passSpec[0], buf.data()), StatusOk);
              ASSERT_EQ(second(mid.data(), mid.step(), want.data(), want.step(), r, bw, value, passSpec[1], buf.data()),
                        StatusOk);
              std::memset(got.data(), 0x5A, static_cast<size_t>(n) * 4 * h);
              ASSERT_EQ((close ? f.close : f.open)(roi, src.step(), got.data(), got.step(), r, bw, value, pair, buf.data()),
                        StatusOk);
              same(close ? "close" : "open", word);
              if (z.strips) {
                // The hat of the same pair: source minus opening, closing minus source, negatives to 0.
                ASSERT_EQ(close ? sub(roi, src.step(), want.data(), want.step(), want.data(), want.step(), r)
                                : sub(want.data(), want.step(), roi, src.step(), want.data(), want.step(), r),
                          StatusOk);
                for (int y = 0; y < h; ++y) ASSERT_EQ(threshold(want.row(y), want.row(y), n, 0.0f), StatusOk);
                std::memset(got.data(), 0x5A, static_cast<size_t>(n) * 4 * h);
                ASSERT_EQ((close ? f.blackhat : f.tophat)(roi, src.step(), got.data(), got.step(), r, bw, value, pair,
                                                          buf.data()), StatusOk);
                same(close ? "black-hat" : "top-hat", word);
              }
              if (h < 2 || w != 7) continue;
              // One row down over the source itself: the images overlap, the intermediate serves.
              std::vector<Wyq32f> copy(static_cast<size_t>(sw) * (h + 2 * m));
              for (int y = 0; y < h + 2 * m; ++y) std::memcpy(&copy[static_cast<size_t>(y) * sw], src.row(y), sw * 4);
              Wyq32f* shifted = src.row(m + 1) + m * ch;
              ASSERT_EQ((close ? f.close : f.open)(roi, src.step(), shifted, src.step(), r, bw, value, pair, buf.data()),
                        StatusOk);
              for (int y = 0; y < h; ++y)
                ASSERT_EQ(std::memcmp(src.row(m + 1 + y) + m * ch, want.row(y), static_cast<size_t>(n) * 4), 0)
                    << f.name << " " << k.name << " overlapping, word 0x" << std::hex << word << std::dec << " row " << y;
              for (int y = 0; y < h + 2 * m; ++y) std::memcpy(src.row(y), &copy[static_cast<size_t>(y) * sw], sw * 4);
            }
        }
    }
  }
}

// The 32f gradients (_L) against their two exported passes into separate images and the exported
// subtraction of the erosion from the dilation: full rectangles (5 rows pair destination rows where no NaN
// is near), the 1 x 1, a cross, an off-centre 2 x 2 and a 1 x 81 column (taller than a strip's least
// rows), every border kind and in-memory sides, one, three and four channels, widths 1 … 25 pixels at
// heights 1 … 9, rows of 600 and 4,096 values at heights that make one strip, two, and a last strip that
// takes the rest, NaN, −NaN, ±0, ±inf data (and data without NaN), every image flush against a no-access
// page.
TEST(MorphComposite, FloatGradientsEqualTheirTwoPassesAndTheDifference) {
  struct Fns {
    const char* name;
    int ch;
    decltype(&wyqiDilate_32f_C1R_L) dilate, erode;
    decltype(&wyqiMorphGradient_32f_C1R_L) gradient;
    const char* sub;
  };
  const Fns fns[] = {{"32f C1", 1, wyqiDilate_32f_C1R_L, wyqiErode_32f_C1R_L, wyqiMorphGradient_32f_C1R_L, "wyqiSub_32f_C1R_L"},
                     {"32f C3", 3, wyqiDilate_32f_C3R_L, wyqiErode_32f_C3R_L, wyqiMorphGradient_32f_C3R_L, "wyqiSub_32f_C3R_L"},
                     {"32f C4", 4, wyqiDilate_32f_C4R_L, wyqiErode_32f_C4R_L, wyqiMorphGradient_32f_C4R_L, "wyqiSub_32f_C4R_L"}};
  const Mask kMasks[] = {shape("3x3", 3, 3, "111111111"), shape("5x5", 5, 5, "1111111111111111111111111"),
                         shape("2x2", 2, 2, "1111"), shape("1x1", 1, 1, "1"), shape("cross", 3, 3, "010111010"),
                         shape("1x81", 1, 81, std::string(81, '1').c_str())};
  const uint32_t words[] = {1, 3, 5, 6, 0xF0, 0x31, 0x26};
  const float value[4] = {-0.0f, NAN, 2.0f, -INFINITY};
  struct Sz {
    int w, h;
    int values;  // the values of a row for the long rows, else 0
  };
  for (const Fns& f : fns) {
    const auto sub = sameBuildExport<decltype(&wyqiSub_32f_C1R_L)>("wyqimage", f.sub);
    ASSERT_TRUE(sub);
    const int ch = f.ch;
    std::vector<Sz> sizes;
    for (int w = 1; w <= 25; ++w)
      for (int h = 1; h <= 9; ++h) sizes.push_back({w, h, 0});
    for (int h : {1, 9, 109, 217, 218, 300}) sizes.push_back({600 / ch, h, 600});
    for (int h : {2, 33, 63, 64, 65, 97, 170, 340}) sizes.push_back({4096 / ch, h, 4096});
    const intptr_t maxW = 4096 / ch, maxH = 340;
    for (const Mask& k : kMasks) {
      const bool full = std::string(k.name) == "3x3" || std::string(k.name) == "5x5";
      std::vector<uint8_t> spec;
      intptr_t specSize = 0, bufSize = 0;
      ASSERT_EQ(wyqiMorphGetSpecSize_L({maxW, maxH}, {k.w, k.h}, 13, ch, &specSize), StatusOk);
      ASSERT_EQ(wyqiMorphGetBufferSize_L({maxW, maxH}, {k.w, k.h}, 13, ch, &bufSize), StatusOk);
      spec.resize(static_cast<size_t>(specSize));
      auto* pair = reinterpret_cast<MorphSpecPairL*>(spec.data());
      ASSERT_EQ(wyqiMorphInit_L({maxW, maxH}, k.m.data(), {k.w, k.h}, 13, ch, pair), StatusOk);
      const MorphSpecL* passSpec[2];  // the record's first two words: the dilation's and the erosion's spec
      std::memcpy(passSpec, spec.data(), sizeof passSpec);
      GuardedBuffer<Wyq8u> buf(static_cast<size_t>(bufSize), Guard::After);
      for (const Sz& z : sizes) {
        if (!full && z.values == 0 && z.h != 1 + z.w % 9) continue;  // one height a width for the other masks
        // The tall column (strips of twice its rows) only at the tallest size, and only it there.
        if ((k.h > 5) != (z.h == 340)) continue;
        const int w = z.w, h = z.h;
        const int m = k.h > 5 ? 40 : 3;  // readable rows and pixels around the region: the masks' reach and more
        for (Guard g : {Guard::After, Guard::Before}) {
          const int sw = (w + 2 * m) * ch, n = w * ch;
          GuardedImage<Wyq32f> src(sw, h + 2 * m, sw * 4, g);
          const Wyq32f* roi = fillSource(src, w, h, ch, m);
          const Size2D_L r{w, h};
          GuardedImage<Wyq32f> got(n, h, n * 4, g), want(n, h, n * 4, g), eroded(n, h, n * 4, g);
          for (uint32_t word : words) {
            const BorderWord bw = static_cast<BorderWord>(word);
            ASSERT_EQ(f.dilate(roi, src.step(), want.data(), want.step(), r, bw, value, passSpec[0], buf.data()), StatusOk);
            ASSERT_EQ(f.erode(roi, src.step(), eroded.data(), eroded.step(), r, bw, value, passSpec[1], buf.data()),
                      StatusOk);
            ASSERT_EQ(sub(eroded.data(), eroded.step(), want.data(), want.step(), want.data(), want.step(), r), StatusOk);
            std::memset(got.data(), 0x5A, static_cast<size_t>(n) * 4 * h);
            ASSERT_EQ(f.gradient(roi, src.step(), got.data(), got.step(), r, bw, value, pair, buf.data()), StatusOk);
            for (int y = 0; y < h; ++y)
              ASSERT_EQ(std::memcmp(got.row(y), want.row(y), static_cast<size_t>(n) * 4), 0)
                  << f.name << " " << k.name << " " << w << "x" << h << " word 0x" << std::hex << word << std::dec
                  << " row " << y;
          }
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------------------
// Spec functions.

TEST(MorphCompositeSpec, SizesOfTheBorderRecord) {
  int32_t s = 0, b = 0, s1 = 0, b1 = 0;
  ASSERT_EQ(wyqiMorphAdvGetSize_8u_C1R({100, 50}, {4, 4}, &s, &b), StatusOk);
  ASSERT_EQ(wyqiMorphologyBorderGetSize_8u_C1R({100, 50}, {4, 4}, &s1, &b1), StatusOk);
  EXPECT_EQ(b, 6912 + 2 * b1);
  EXPECT_EQ(s, 25 + 2 * s1 + 32);
  ASSERT_EQ(wyqiMorphAdvGetSize_1u_C1R({100, 50}, {4, 4}, &s, &b), StatusOk);
  ASSERT_EQ(wyqiMorphologyBorderGetSize_1u_C1R({100, 50}, {4, 4}, &s1, &b1), StatusOk);
  EXPECT_EQ(b, 6912 + 2 * b1);
  struct Bad {
    Size2D roi, mask;
    bool nullSpec, nullBuf;
    StatusCode want;
  };
  const Bad bad[] = {{{1, 1}, {1, 1}, true, true, ErrNullPointer}, {{1, 1}, {1, 1}, false, true, ErrNullPointer},
                     {{0, 1}, {1, 1}, false, false, ErrSize},      {{1, 1}, {1, 0}, false, false, ErrSize},
                     {{40000, 40000}, {3, 3}, false, false, ErrSizeOverflow}};
  for (const Bad& c : bad)
    EXPECT_EQ(wyqiMorphAdvGetSize_32f_C4R(c.roi, c.mask, c.nullSpec ? nullptr : &s, c.nullBuf ? nullptr : &b), c.want);
}

TEST(MorphCompositeSpec, SizesOfThePairRecordAndTheirChecks) {
  intptr_t n = 0;
  struct Case {
    Size2D_L roi, mask;
    ElemType type;
    int ch;
    StatusCode want;
  };
  const Case cases[] = {{{10, 10}, {3, 3}, 2, 1, ErrDataType},      {{10, 10}, {3, 3}, 1, 2, ErrChannelCode},
                        {{10, 10}, {3, 3}, 0, 3, StatusOk},         {{0, 10}, {3, 3}, 2, 2, ErrSize},
                        {{10, 10}, {3, 0}, 2, 2, ErrSize},          {{16384, 16384}, {3, 3}, 13, 4, ErrSizeOverflow}};
  for (const Case& c : cases) {
    EXPECT_EQ(wyqiMorphGetBufferSize_L(c.roi, c.mask, c.type, c.ch, &n), c.want);
    if (c.want != ErrSizeOverflow) EXPECT_EQ(wyqiMorphGetSpecSize_L(c.roi, c.mask, c.type, c.ch, &n), c.want);
  }
  EXPECT_EQ(wyqiMorphGetSpecSize_L({1, 1}, {1, 1}, 1, 1, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiMorphGetBufferSize_L({1, 1}, {1, 1}, 1, 1, nullptr), ErrNullPointer);
  uint8_t m = 1;
  std::vector<uint8_t> spec(4096);
  EXPECT_EQ(wyqiMorphInit_L({1, 1}, nullptr, {1, 1}, 1, 1, reinterpret_cast<MorphSpecPairL*>(spec.data())), ErrNullPointer);
  EXPECT_EQ(wyqiMorphInit_L({1, 1}, &m, {1, 1}, 1, 1, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiMorphInit_L({1, 1}, &m, {1, 1}, 3, 1, reinterpret_cast<MorphSpecPairL*>(spec.data())), ErrDataType);
}

TEST(MorphCompositeSpec, ModesAndEvenMasksReadOnlyTheirBytes) {
  const Mask k = masks()[3];
  Prepared p = prepare(k8uC1, 1, 0, k, 8, 8, 0);
  auto* pair = static_cast<MorphSpecPairL*>(p.spec);
  const std::vector<uint8_t> before = p.specMem;
  for (int bad : {2, 3, 5, -1}) {
    EXPECT_EQ(wyqiMorphSetMode_L(bad, pair), ErrMode);
    EXPECT_EQ(p.specMem, before);
  }
  EXPECT_EQ(wyqiMorphSetMode_L(0, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiMorphSetMode_L(4, pair), StatusOk);
  EXPECT_EQ(wyqiMorphSetMode_L(0, pair), StatusOk);
  EXPECT_EQ(p.specMem, before);
  EXPECT_EQ(wyqiMorphSetMode_L(1, pair), StatusOk);
  EXPECT_EQ(wyqiMorphSetMode_L(4, pair), StatusOk);
  EXPECT_EQ(wyqiMorphSetMode_L(0, pair), StatusOk);
  EXPECT_EQ(p.specMem, before);

  // An even mask against a guard page: exactly its 4 x 2 bytes are read, and the result is the model's.
  const Mask even = masks()[5];
  GuardedBuffer<Wyq8u> mask(8, Guard::After);
  std::memcpy(mask.data(), even.m.data(), 8);
  intptr_t sz = 0;
  ASSERT_EQ(wyqiMorphGetSpecSize_L({9, 5}, {4, 2}, 1, 1, &sz), StatusOk);
  std::vector<uint8_t> spec(static_cast<size_t>(sz));
  ASSERT_EQ(wyqiMorphInit_L({9, 5}, mask.data(), {4, 2}, 1, 1, reinterpret_cast<MorphSpecPairL*>(spec.data())), StatusOk);
  GuardedBuffer<Wyq8u> mask2(8, Guard::Before);
  std::memcpy(mask2.data(), even.m.data(), 8);
  ASSERT_EQ(wyqiMorphInit_L({9, 5}, mask2.data(), {4, 2}, 1, 1, reinterpret_cast<MorphSpecPairL*>(spec.data())), StatusOk);
}

TEST(MorphCompositeSpec, CheckOrders) {
  const Mask k = masks()[4];
  const Prepared pb = prepare(k32fC3, 0, 0, k, 4, 4, 0);
  const Prepared pl = prepare(k32fC3, 1, 0, k, 4, 4, 0);
  // Rows of 12 values with room for the in-memory reads of a 3 x 3 mask around the 4 x 4 region.
  std::vector<float> s(12 * 8), d(64);
  float* const sp = s.data() + 2 * 12 + 3;
  const float v[3] = {};
  struct Case {
    int gen;
    Op op;
    bool nullSrc, nullValue;
    intptr_t w, h, ss;
    uint32_t word;
    StatusCode want;
  };
  const intptr_t big = INT32_MAX;
  const Case cases[] = {
      {0, Open, true, true, 0, 0, 1, 0x1000, ErrNullPointer},   {0, Open, false, true, 0, 4, 48, 6, ErrNullPointer},
      {0, Open, false, false, 0, 4, 1, 0x1000, ErrSize},        {0, Close, false, false, 4, 4, 47, 0x1000, ErrStep},
      {0, Close, false, false, 4, 4, 50, 0x1000, ErrStepAlign}, {0, Close, false, false, 4, 4, 48, 0x1000, ErrBorder},
      {0, Close, false, false, 4, 4, 48, 0x32, ErrBorder},      {0, Close, false, false, 4, 4, 48, 0xF2, ErrBorder},
      {0, Tophat, false, false, 4, 4, 48, 0x32, ErrBorder},     {0, Gradient, false, false, 4, 4, 48, 0x101, ErrBorder},
      {0, Gradient, false, false, 4, 4, 48, 5, ErrBorder},      {0, Gradient, false, false, 4, 4, 48, 0xF5, ErrBorder},
      {0, Gradient, false, false, 4, 4, 48, 0x31, StatusOk},    {0, Gradient, false, false, 4, 4, 48, 0xF0, StatusOk},
      {1, Open, false, true, 4, 4, 48, 6, ErrNullPointer},      {1, Open, false, false, 4, 4, 48, 0x1000, ErrBorder},
      {1, Open, false, false, 4, 4, 48, 0x32, ErrBorder},       {1, Close, false, false, 4, big, 48, 1, ErrSizeOverflow},
      {1, Tophat, true, false, big, 4, 48, 1, ErrSizeOverflow}, {1, Gradient, true, false, 4, big, 48, 1, ErrSizeOverflow},
      // The 32f C3 gradient parses the word before the sizes.
      {1, Gradient, false, false, 0, 4, 48, 0x32, ErrBorder},   {1, Gradient, false, false, 0, 4, 48, 1, ErrSize},
      {1, Gradient, false, false, 4, 4, 50, 1, ErrStepAlign},
  };
  for (const Case& c : cases) {
    const Prepared& p = c.gen == 0 ? pb : pl;
    EXPECT_EQ(k32fC3.run({c.gen, c.op, c.nullSrc ? nullptr : sp, c.ss, 0, d.data(), 48, 0, c.w, c.h, c.word,
                          c.nullValue ? nullptr : v, p.spec, p.buf->data()}),
              c.want)
        << c.gen << " " << kOpName[c.op] << " 0x" << std::hex << c.word;
  }
  // Per-layout rows of the _L gradient: 8u has no alignment test, 16u tests the value before the sizes,
  // 32f C1 leaves a missing value to the dilation; 1u refuses a negative offset first and kind 3 last.
  const Prepared p8 = prepare(k8uC1, 1, 0, k, 4, 4, 0), p16 = prepare(k16u, 1, 0, k, 4, 4, 0);
  const Prepared pf = prepare(k32fC1, 1, 0, k, 4, 4, 0), p1 = prepare(k1u, 1, 0, k, 4, 4, 0);
  EXPECT_EQ(k8uC1.run({1, Gradient, s.data(), 7, 0, d.data(), 7, 0, 4, 4, 1, v, p8.spec, p8.buf->data()}), StatusOk);
  EXPECT_EQ(k16u.run({1, Gradient, s.data(), 9, 0, d.data(), 9, 0, 0, 4, 6, nullptr, p16.spec, p16.buf->data()}), ErrNullPointer);
  EXPECT_EQ(k16u.run({1, Gradient, s.data(), 9, 0, d.data(), 9, 0, 4, 4, 1, v, p16.spec, p16.buf->data()}), ErrStepAlign);
  EXPECT_EQ(k32fC1.run({1, Gradient, s.data(), 16, 0, d.data(), 16, 0, 0, 4, 6, nullptr, pf.spec, pf.buf->data()}), ErrSize);
  EXPECT_EQ(k1u.run({1, Gradient, s.data(), 1, -1, d.data(), 1, 0, 4, 4, 6, nullptr, p1.spec, p1.buf->data()}), ErrSize);
  EXPECT_EQ(k1u.run({1, Gradient, s.data(), 0, 0, d.data(), 1, 0, 4, 4, 6, nullptr, p1.spec, p1.buf->data()}), ErrNullPointer);
  EXPECT_EQ(k1u.run({1, Gradient, s.data(), 1, 0, d.data(), 1, 0, 4, 4, 3, v, p1.spec, p1.buf->data()}), ErrBorder);
  EXPECT_EQ(k1u.run({1, Open, s.data(), 1, 0, d.data(), 1, 0, 4, 4, 3, v, p1.spec, p1.buf->data()}), ErrBorder);
  const Prepared p1b = prepare(k1u, 0, 0, k, 4, 4, 0);
  EXPECT_EQ(k1u.run({0, Close, s.data(), 1, 0, d.data(), 1, 0, 4, 4, 3, v, p1b.spec, p1b.buf->data()}), ErrBorder);
  EXPECT_EQ(k1u.run({0, Open, s.data(), 0, -1, d.data(), 1, 0, 4, 4, 1, v, p1b.spec, p1b.buf->data()}), ErrSize);
  EXPECT_EQ(k1u.run({0, Close, s.data(), 0, -1, d.data(), 1, 0, 4, 4, 1, v, p1b.spec, p1b.buf->data()}), ErrStep);
  // A 10-pixel-wide region in 2-byte rows.
  const Prepared p10 = prepare(k1u, 1, 0, k, 10, 4, 0);
  EXPECT_EQ(k1u.run({1, Close, s.data(), 2, 0, d.data(), 2, 0, 10, 4, 1, v, p10.spec, p10.buf->data()}), StatusOk);
}

TEST(MorphComposite, BuildsAgree) {
  const Mask k = masks()[3];
  const int w = 37, h = 11;
  const Canvas<Wyq32f> src = randomCanvas<Wyq32f>(w, h, 4, false, 9);
  const Wyq32f* roi = src.px.data() + (static_cast<size_t>(kMargin) * src.cw + kMargin) * 4;
  const Prepared p = prepare(k32fC4, 1, 0, k, w, h, 3);
  const Wyq32f v[4] = {1, 2, 3, 4};
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiMorphBlackhat_32f_C4R_L", static_cast<size_t>(w) * 4 * h,
                          [&](decltype(&wyqiMorphBlackhat_32f_C4R_L) f, Wyq32f* out) {
                            return f(roi, src.cw * 16, out, w * 16, {w, h}, 0x3F1, v,
                                     static_cast<const MorphSpecPairL*>(p.spec), p.buf->data());
                          }));
  const Canvas<Wyq8u> s8 = randomCanvas<Wyq8u>(w, h, 1, false, 10);
  const Prepared q = prepare(k8uC1, 0, 0, k, w, h, 1);
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiMorphTophatBorder_8u_C1R", static_cast<size_t>(w) * h,
                          [&](decltype(&wyqiMorphTophatBorder_8u_C1R) f, Wyq8u* out) {
                            return f(s8.px.data() + kMargin * s8.cw + kMargin, s8.cw, out, w, {w, h}, 0x13, 9,
                                     static_cast<const MorphAdvSpec*>(q.spec), q.buf->data());
                          }));
}

}  // namespace
}  // namespace wyq::test
