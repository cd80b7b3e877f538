// The direct full-shape path against scalar models of its orders of summation, bit for bit: the 32f
// chains per kernel width with their leading, trailing and single-pixel rules, the four-channel sweeps
// and plain loops, the 16s pair sums with the per-layout order of their two additions and the row forms'
// one addition per product, the 8u exact sums with both finishing rules. Small-integer data also meet the
// definition of the convolution exactly, which checks the geometry apart from the orders.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <vector>

#include "image/filter/convolution/full.h"
#include "support/random.h"
#include "support/test_code.h"

using namespace wyq::WYQ_CODE::image::filter::convolution;

namespace {

// An interleaved image at a byte offset inside its storage, rows `step` bytes apart; every byte not
// part of a pixel holds a sentinel.
template <class T>
struct Plane {
  int32_t w, h, ch, step;
  size_t off;
  std::vector<unsigned char> bytes;
  Plane(int32_t w_, int32_t h_, int32_t ch_, int32_t pad, size_t off_)
      : w(w_), h(h_), ch(ch_), step(w_ * ch_ * int32_t{sizeof(T)} + pad), off(off_),
        bytes(off_ + static_cast<size_t>(step) * h_ + 32, 0xA5) {}
  unsigned char* base() { return bytes.data() + off; }
  unsigned char* at(int32_t x, int32_t y, int32_t k) {
    return base() + static_cast<size_t>(y) * step + (static_cast<size_t>(x) * ch + k) * sizeof(T);
  }
  T get(int32_t x, int32_t y, int32_t k) {
    T v;
    std::memcpy(&v, at(x, y, k), sizeof v);
    return v;
  }
  void set(int32_t x, int32_t y, int32_t k, T v) { std::memcpy(at(x, y, k), &v, sizeof v); }
  // Whether every byte outside the pixels still holds the sentinel.
  bool marginsKept() {
    std::vector<bool> pix(bytes.size(), false);
    for (int32_t y = 0; y < h; ++y)
      for (size_t i = 0; i < static_cast<size_t>(w) * ch * sizeof(T); ++i) pix[off + y * static_cast<size_t>(step) + i] = true;
    for (size_t i = 0; i < bytes.size(); ++i)
      if (!pix[i] && bytes[i] != 0xA5) return false;
    return true;
  }
};

// Float data whose sums separate groupings: mantissas of random length, exponents over a wide span.
float wideFloat(wyq::test::Rng& rng) {
  const double m = 1.0 + static_cast<double>(rng.below(1u << 23)) * 0x1p-23;
  const int e = static_cast<int>(rng.below(40)) - 20;
  return static_cast<float>((rng.below(2) ? -m : m) * std::ldexp(1.0, e));
}

template <class T>
void fill(Plane<T>& p, wyq::test::Rng& rng, int32_t lo, int32_t hi, bool wide) {
  for (int32_t y = 0; y < p.h; ++y)
    for (int32_t x = 0; x < p.w; ++x)
      for (int32_t k = 0; k < p.ch; ++k) {
        if constexpr (sizeof(T) == 4) {
          if (wide) {
            p.set(x, y, k, wideFloat(rng));
            continue;
          }
        }
        p.set(x, y, k, static_cast<T>(lo + static_cast<int32_t>(rng.below(static_cast<uint64_t>(hi - lo + 1)))));
      }
}

// ---- 32f one and three channels --------------------------------------------------------------------

// A value that may be absent: a product of an image pixel past the row end, or D in a storing pass.
struct Val {
  float v;
  bool on;
};
Val sum(Val a, Val b) { return !a.on ? b : !b.on ? a : Val{a.v + b.v, true}; }

// The operand lists of the chains, read left to right; an item is one operand (-1 is D), a sum of two,
// or a sum of two sums of two.
struct Item {
  int n;
  int leaf[4];
};
std::vector<Item> listOf(int w) {
  switch (w) {
    case 1: return {{1, {-1}}, {1, {0}}};
    case 2: return {{1, {-1}}, {1, {0}}, {1, {1}}};
    case 3: return {{1, {-1}}, {1, {0}}, {2, {1, 2}}};
    case 4: return {{1, {-1}}, {1, {0}}, {1, {3}}, {2, {1, 2}}};
    case 5: return {{1, {4}}, {1, {-1}}, {1, {0}}, {1, {3}}, {2, {1, 2}}};
    case 6: return {{2, {4, 5}}, {1, {-1}}, {1, {0}}, {1, {3}}, {2, {1, 2}}};
    case 7: return {{2, {4, 5}}, {1, {6}}, {1, {-1}}, {1, {0}}, {1, {3}}, {2, {1, 2}}};
    default: return {{4, {4, 5, 6, 7}}, {1, {-1}}, {1, {0}}, {1, {3}}, {2, {1, 2}}};
  }
}

Val listSum(int w, const Val* t, Val d) {
  Val s{0, false};
  for (const Item& it : listOf(w)) {
    auto op = [&](int i) { return i < 0 ? d : t[i]; };
    Val x = op(it.leaf[0]);
    if (it.n == 2) x = sum(x, op(it.leaf[1]));
    if (it.n == 4) x = sum(sum(x, op(it.leaf[1])), sum(op(it.leaf[2]), op(it.leaf[3])));
    s = sum(s, x);
  }
  return s;
}

// One row pass of width w (8: a tap group) of image row s with kernel columns k0 .. k0 + w - 1 of kernel
// row kr into destination row dr from pixel k0 on.
void modelPass(Plane<float>& im, int32_t s, Plane<float>& ker, int32_t kr, int32_t k0, int w, bool acc,
               std::vector<float>& dst, int32_t dw, int32_t dr) {
  const int32_t iw = im.w, ch = im.ch;
  for (int32_t x = 0; x < iw + w - 1; ++x)
    for (int32_t c = 0; c < ch; ++c) {
      float& out = dst[(static_cast<size_t>(dr) * dw + k0 + x) * ch + c];
      Val t[8];
      for (int j = 0; j < w; ++j) {
        const int32_t p = x - j;
        const float kv = ker.get(k0 + j, kr, c);
        t[j] = p >= iw ? Val{0, false} : Val{(p < 0 ? 0.0f : im.get(p, s, c)) * kv, true};
      }
      const Val d{out, acc};
      Val v;
      if (ch == 3 && acc && (iw & 1) && x == iw - 1) {
        v = sum(listSum(w, t, Val{0, false}), d);
      } else if (ch == 1 && w == 4 && acc && x >= iw) {
        v = sum(d, sum(sum(t[1], t[2]), t[3]));
      } else if (ch == 3 && w == 8 && acc && x == iw + 4) {
        v = sum(sum(d, t[5]), sum(t[6], t[7]));
      } else if (ch == 3 && w == 8 && acc && x == iw + 5 && c > 0) {
        v = sum(sum(d, t[6]), t[7]);
      } else {
        v = listSum(w, t, d);
      }
      out = v.v;
    }
}

std::vector<float> model13(Plane<float>& im, Plane<float>& ker) {
  const int32_t dw = im.w + ker.w - 1, dh = im.h + ker.h - 1;
  std::vector<float> dst(static_cast<size_t>(dw) * dh * im.ch, 0.0f);
  auto widthPasses = [&](int32_t k0, int w, bool first) {
    for (int32_t r = 0; r < im.h; ++r)
      for (int32_t i = 0; i < ker.h; ++i) modelPass(im, r, ker, i, k0, w, !(first && r == 0), dst, dw, r + i);
  };
  if (ker.w < 8) {
    widthPasses(0, ker.w, true);
    return dst;
  }
  const int32_t groups = ker.w / 8;
  for (int32_t r = 0; r < im.h; ++r)
    for (int32_t g = 0; g < groups; ++g)
      for (int32_t i = 0; i < ker.h; ++i) modelPass(im, r, ker, i, 8 * g, 8, !(r == 0 && g == 0), dst, dw, r + i);
  if (ker.w % 8) widthPasses(8 * groups, ker.w % 8, false);
  return dst;
}

// ---- 32f four channels -------------------------------------------------------------------------------

std::vector<float> model4(Plane<float>& im, Plane<float>& ker, bool plain) {
  const int32_t iw = im.w, kw = ker.w, dw = iw + kw - 1, dh = im.h + ker.h - 1;
  std::vector<float> dst(static_cast<size_t>(dw) * dh * 4, 0.0f);
  auto D = [&](int32_t x, int32_t y, int c) -> float& { return dst[(static_cast<size_t>(y) * dw + x) * 4 + c]; };
  if (plain) {
    for (int32_t i = 0; i < ker.h; ++i)
      for (int32_t k = 0; k < kw; ++k)
        for (int32_t j = 0; j < im.h; ++j)
          for (int32_t l = 0; l < iw; ++l)
            for (int c = 0; c < 4; ++c) D(k + l, i + j, c) += ker.get(k, i, c) * im.get(l, j, c);
    return dst;
  }
  const int32_t mod = iw % 4;
  for (int32_t i = 0; i < ker.h; ++i)
    for (int32_t j = 0; j < im.h; ++j)
      for (int c = 0; c < 4; ++c) {
        // A sweep of n taps from tap q over span pixels x = 0 .. iw + n - 2 (destination pixel q + x).
        auto sweep = [&](int32_t q, int n) {
          for (int32_t x = 0; x < iw + n - 1; ++x) {
            auto p = [&](int jj) { return ker.get(q + jj, i, c) * im.get(x - jj, j, c); };
            float& a = D(q + x, i + j, c);
            const int32_t e = x - iw;  // trailing index, 0 .. n - 2
            if (n == 4) {
              if (x == 0) a = a + p(0);
              else if (x == 1) a = (a + p(0)) + p(1);
              else if (x == 2) a = ((a + p(0)) + p(1)) + p(2);
              else if (x == 3) a = a + (((p(0) + p(1)) + p(2)) + p(3));
              else if (x < iw) a = (a + p(0)) + ((p(1) + p(2)) + p(3));
              else if (e == 0) a = mod == 0 ? a + (p(1) + (p(2) + p(3))) : mod == 1 ? a + ((p(1) + p(2)) + p(3)) : ((a + p(1)) + p(2)) + p(3);
              else if (e == 1) a = mod == 0 ? (a + p(3)) + p(2) : (a + p(2)) + p(3);
              else a = a + p(3);
            } else if (n == 1) {
              a = a + p(0);
            } else if (n == 2) {
              if (x == 0) a = a + p(0);
              else if (x == 1 || x == 2) a = (a + p(0)) + p(1);
              else if (x == 3) a = a + (p(0) + p(1));
              else if (x < iw) a = (a + p(0)) + p(1);
              else a = a + p(1);
            } else {
              if (x == 0) a = a + p(0);
              else if (x == 1) a = (a + p(0)) + p(1);
              else if (x == 2) a = ((a + p(0)) + p(1)) + p(2);
              else if (x == 3) a = a + ((p(0) + p(1)) + p(2));
              else if (x < iw) a = (x % 4 == 0 && x + 3 <= iw - 1) ? (a + p(0)) + (p(1) + p(2)) : ((a + p(0)) + p(1)) + p(2);
              else if (e == 0) a = mod == 0 ? (a + p(2)) + p(1) : mod == 1 ? a + (p(1) + p(2)) : (a + p(1)) + p(2);
              else a = a + p(2);
            }
          }
        };
        for (int32_t h = 0; h < kw / 4; ++h) sweep(4 * h, 4);
        if (kw % 4) sweep(4 * (kw / 4), kw % 4);
      }
  return dst;
}

// ---- integers ------------------------------------------------------------------------------------------

float nearestEvenF(float v) { return std::nearbyint(v); }  // the test runs in the default environment

template <class T>
std::vector<int32_t> modelInt(Plane<T>& im, Plane<T>& ker, float inv, bool exactOnly) {
  const int32_t iw = im.w, kw = ker.w, ch = im.ch, dw = iw + kw - 1, dh = im.h + ker.h - 1;
  std::vector<int32_t> out(static_cast<size_t>(dw) * dh * ch);
  for (int32_t y = 0; y < dh; ++y) {
    std::vector<int64_t> exact(static_cast<size_t>(dw) * ch, 0);
    std::vector<float> acc(static_cast<size_t>(dw) * ch, 0.0f);
    for (int32_t r = std::min(y, ker.h - 1); r >= std::max(0, y - im.h + 1); --r) {
      const int32_t s = y - r;
      auto pix = [&](int32_t i, int c) -> int64_t { return i >= 0 && i < iw ? im.get(i, s, c) : 0; };
      for (int32_t x = 0; x < dw; ++x)
        for (int c = 0; c < ch; ++c)
          for (int32_t cc = 0; cc < kw; ++cc) exact[x * ch + c] += pix(x - cc, c) * ker.get(cc, r, c);
      if (sizeof(T) == 1 || exactOnly) continue;
      if (iw < 4) {
        for (int32_t cc = 0; cc < kw; ++cc)
          for (int32_t k = 0; k < iw; ++k)
            for (int c = 0; c < ch; ++c)
              acc[(cc + k) * ch + c] += static_cast<float>(int32_t{ker.get(cc, r, c)} * im.get(k, s, c));
        continue;
      }
      for (int32_t g = 0; 4 * g < kw; ++g) {
        const int t = std::min(4, kw - 4 * g);
        auto tap = [&](int j, int c) -> int64_t { return j < t ? ker.get(4 * g + j, r, c) : 0; };
        for (int32_t rr = 0; rr <= iw + t - 2; ++rr)
          for (int c = 0; c < ch; ++c) {
            const float lo = static_cast<float>(pix(rr, c) * tap(0, c) + pix(rr - 1, c) * tap(1, c));
            const float hi = static_cast<float>(pix(rr - 2, c) * tap(2, c) + pix(rr - 3, c) * tap(3, c));
            bool lowFirst;
            if (ch == 1) lowFirst = !(iw % 4 == 0 && rr >= iw);
            else if (ch == 3) lowFirst = rr == 2 && c < 2;
            else lowFirst = rr == 2;
            float& a = acc[(4 * g + rr) * ch + c];
            if (t <= 2) a = a + lo;
            else a = lowFirst ? (a + lo) + hi : (a + hi) + lo;
          }
      }
    }
    for (int32_t i = 0; i < dw * ch; ++i) {
      const float s = (sizeof(T) == 1 || exactOnly) ? static_cast<float>(exact[i]) : acc[i];
      const float v = s * inv;
      int32_t o;
      if (sizeof(T) == 1 && iw < 4) o = v > 255.0f ? 255 : v <= 0.0f ? 0 : static_cast<int32_t>(v + 0.5f);
      else if (sizeof(T) == 1) o = static_cast<int32_t>(std::fmin(255.0f, std::fmax(0.0f, nearestEvenF(v))));
      else o = static_cast<int32_t>(std::fmin(32767.0f, std::fmax(-32768.0f, nearestEvenF(v))));
      out[static_cast<size_t>(y) * dw * ch + i] = o;
    }
  }
  return out;
}

// ---- the runs --------------------------------------------------------------------------------------

struct Shape {
  int32_t iw, ih, kw, kh;
};

// Runs the path on operands at byte offset `off` with `pad` bytes past each row; returns the
// destination plane.
template <class T, int Ch>
Plane<T> runPath(Plane<T>& im, Plane<T>& ker, int32_t divisor, size_t off, int32_t pad, uint64_t bufOff) {
  constexpr ElemType type = sizeof(T) == 1 ? Elem8u : sizeof(T) == 2 ? Elem16s : Elem32f;
  ConvContext c;
  bool swapped = true;
  int32_t total = 0;
  const StatusCode planned = convPlan(Size2D{im.w, im.h}, Size2D{ker.w, ker.h}, type, Ch, AlgDirect, &c, &swapped, &total);
  EXPECT_EQ(planned, StatusOk);
  EXPECT_FALSE(swapped);
  EXPECT_EQ(c.path, PathFullDirect);
  Plane<T> dst(c.dstWidth, c.dstHeight, Ch, pad, off);
  c.pImage = im.base();
  c.imageStep = im.step;
  c.pKernel = ker.base();
  c.kernelStep = ker.step;
  c.pDst = dst.base();
  c.dstStep = dst.step;
  c.divisorInverse = 1.0f / static_cast<float>(divisor);
  std::vector<unsigned char> buf(static_cast<size_t>(total) + bufOff + 64, 0x5A);
  c.pBuffer = sizeof(T) == 4 ? nullptr : buf.data() + bufOff;  // 32f sums in the destination alone
  EXPECT_EQ((convFullDirect<T, Ch>(c)), StatusOk);
  for (size_t i = 0; i < bufOff; ++i) EXPECT_EQ(buf[i], 0x5A) << "before the buffer";
  for (size_t i = bufOff + static_cast<size_t>(total); i < buf.size(); ++i) EXPECT_EQ(buf[i], 0x5A) << "past the buffer";
  EXPECT_TRUE(dst.marginsKept());
  return dst;
}

template <int Ch>
void check32f(const Shape& s, uint64_t seed, size_t off, int32_t pad, bool wide) {
  wyq::test::Rng rng(seed);
  Plane<float> im(s.iw, s.ih, Ch, pad, off), ker(s.kw, s.kh, Ch, pad + 4, (off + 4) % 16);
  fill(im, rng, -3, 3, wide);
  fill(ker, rng, -3, 3, wide);
  Plane<float> dst = runPath<float, Ch>(im, ker, 1, off, pad, 0);
  const bool plain = Ch == 4 && (s.iw < 4 || (reinterpret_cast<uintptr_t>(dst.base()) & 3) != 0);
  const std::vector<float> want = Ch == 4 ? model4(im, ker, plain) : model13(im, ker);
  for (int32_t y = 0; y < dst.h; ++y)
    for (int32_t x = 0; x < dst.w; ++x)
      for (int32_t k = 0; k < Ch; ++k) {
        const float got = dst.get(x, y, k), w = want[(static_cast<size_t>(y) * dst.w + x) * Ch + k];
        uint32_t gb, wb;
        std::memcpy(&gb, &got, 4);
        std::memcpy(&wb, &w, 4);
        ASSERT_EQ(gb, wb) << "image " << s.iw << "x" << s.ih << " kernel " << s.kw << "x" << s.kh << " at " << x
                          << "," << y << " ch " << k << " offset " << off << " pad " << pad << ": " << got
                          << " want " << w;
      }
}

// Image widths from the kernel width to past a few vector tails; heights above and below each other.
template <int Ch>
void sweep32f(const std::vector<int32_t>& kws, int32_t extra) {
  const Shape heights[] = {{0, 1, 0, 1}, {0, 2, 0, 5}, {0, 3, 0, 2}};
  uint64_t seed = 1;
  for (int32_t kw : kws)
    for (int32_t iw = kw; iw <= kw + extra; ++iw)
      for (const Shape& h : heights) {
        const Shape s{iw, h.ih, kw, h.kh};
        const size_t off = 4 * (seed % 4);  // 0, 4, 8, 12 bytes
        const int32_t pad = 4 * static_cast<int32_t>(seed % 3);
        check32f<Ch>(s, seed++, off, pad, true);
        if (::testing::Test::HasFatalFailure()) return;
      }
}

const std::vector<int32_t> kWidths32f = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 24};

TEST(ConvFullDirect32f, OneChannelChainsBitForBit) { sweep32f<1>(kWidths32f, 19); }
TEST(ConvFullDirect32f, ThreeChannelChainsBitForBit) { sweep32f<3>(kWidths32f, 19); }
TEST(ConvFullDirect32f, FourChannelSweepsBitForBit) { sweep32f<4>({1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 13}, 10); }

// Rows and pointers off the element size reach the same rows, and a four-channel destination off a
// 4-byte boundary takes the plain loops.
TEST(ConvFullDirect32f, StepsAndPointersOffFloatBoundaries) {
  const Shape shapes[] = {{9, 3, 3, 2}, {13, 2, 9, 3}, {2, 3, 2, 2}, {20, 2, 17, 2}};
  uint64_t seed = 100;
  for (const Shape& s : shapes)
    for (size_t off : {1, 2, 3})
      for (int32_t pad : {1, 2, 6}) {
        check32f<1>(s, seed++, off, pad, true);
        check32f<3>(s, seed++, off, pad, true);
        check32f<4>(s, seed++, off, pad, true);
        if (::testing::Test::HasFatalFailure()) return;
      }
}

// Small integers: every order gives the exact sum, so the result is the definition's.
TEST(ConvFullDirect32f, ExactOnSmallIntegers) {
  const Shape shapes[] = {{23, 4, 19, 3}, {8, 1, 8, 6}, {5, 5, 5, 5}, {31, 2, 1, 1}};
  for (const Shape& s : shapes)
    for (int ch : {1, 3, 4}) {
      wyq::test::Rng rng(7);
      Plane<float> im(s.iw, s.ih, ch, 8, 0), ker(s.kw, s.kh, ch, 8, 0);
      fill(im, rng, -4, 4, false);
      fill(ker, rng, -4, 4, false);
      Plane<float> dst = ch == 1 ? runPath<float, 1>(im, ker, 1, 0, 4, 0)
                         : ch == 3 ? runPath<float, 3>(im, ker, 1, 0, 4, 0)
                                   : runPath<float, 4>(im, ker, 1, 0, 4, 0);
      for (int32_t y = 0; y < dst.h; ++y)
        for (int32_t x = 0; x < dst.w; ++x)
          for (int32_t k = 0; k < ch; ++k) {
            double want = 0;
            for (int32_t r = 0; r < s.kh; ++r)
              for (int32_t c = 0; c < s.kw; ++c)
                if (y - r >= 0 && y - r < s.ih && x - c >= 0 && x - c < s.iw)
                  want += double{ker.get(c, r, k)} * im.get(x - c, y - r, k);
            ASSERT_EQ(dst.get(x, y, k), want) << s.iw << "x" << s.ih << " ch " << ch << " at " << x << "," << y;
          }
    }
}

template <class T, int Ch>
void checkInt(const Shape& s, uint64_t seed, int32_t lo, int32_t hi, int32_t divisor, bool exactOnly,
              bool cancel = false) {
  wyq::test::Rng rng(seed);
  Plane<T> im(s.iw, s.ih, Ch, static_cast<int32_t>(seed % 3), seed % 5),
      ker(s.kw, s.kh, Ch, 1 + static_cast<int32_t>(seed % 2), seed % 3);
  fill(im, rng, lo, hi, false);
  fill(ker, rng, lo, hi, false);
  if (cancel) {
    // Image row 1 the negation of row 0, kernel rows equal: destination row 1 is exactly 0, and what
    // the path writes there is the rounding residue of its float additions, order and all.
    for (int32_t x = 0; x < s.iw; ++x)
      for (int32_t k = 0; k < Ch; ++k) im.set(x, 1, k, static_cast<T>(-im.get(x, 0, k)));
    for (int32_t x = 0; x < s.kw; ++x)
      for (int32_t k = 0; k < Ch; ++k) ker.set(x, 1, k, ker.get(x, 0, k));
  }
  Plane<T> dst = runPath<T, Ch>(im, ker, divisor, seed % 7, static_cast<int32_t>(seed % 4), seed % 64);
  const std::vector<int32_t> want = modelInt(im, ker, 1.0f / static_cast<float>(divisor), exactOnly);
  for (int32_t y = 0; y < dst.h; ++y)
    for (int32_t x = 0; x < dst.w; ++x)
      for (int32_t k = 0; k < Ch; ++k)
        ASSERT_EQ(int32_t{dst.get(x, y, k)}, want[(static_cast<size_t>(y) * dst.w + x) * Ch + k])
            << "image " << s.iw << "x" << s.ih << " kernel " << s.kw << "x" << s.kh << " at " << x << "," << y
            << " ch " << k << " divisor " << divisor;
}

template <class T, int Ch>
void sweepInt(int32_t lo, int32_t hi, bool exactOnly) {
  const Shape heights[] = {{0, 1, 0, 1}, {0, 2, 0, 5}, {0, 4, 0, 2}};
  const int32_t divisors[] = {1, 3, -2, 7, 1000};
  uint64_t seed = 11;
  for (int32_t kw = 1; kw <= 9; ++kw)
    for (int32_t iw = kw; iw <= kw + 12; ++iw)
      for (const Shape& h : heights) {
        checkInt<T, Ch>({iw, h.ih, kw, h.kh}, seed, lo, hi, divisors[seed % 5], exactOnly);
        ++seed;
        if (::testing::Test::HasFatalFailure()) return;
      }
}

// Full-range 16s data: single-precision partial sums past 2^24, so the order of the pair additions shows.
TEST(ConvFullDirect16s, PairOrdersBitForBit) {
  sweepInt<Wyq16s, 1>(-32768, 32767, false);
  sweepInt<Wyq16s, 3>(-32768, 32767, false);
  sweepInt<Wyq16s, 4>(-32768, 32767, false);
}
TEST(ConvFullDirect16s, PairOrdersInRoundingResidues) {
  uint64_t seed = 500;
  for (int32_t kw = 1; kw <= 9; ++kw)
    for (int32_t iw = kw; iw <= kw + 12; ++iw) {
      checkInt<Wyq16s, 1>({iw, 2, kw, 2}, seed++, -32767, 32767, 1, false, true);
      checkInt<Wyq16s, 3>({iw, 2, kw, 2}, seed++, -32767, 32767, 1, false, true);
      checkInt<Wyq16s, 4>({iw, 2, kw, 2}, seed++, -32767, 32767, 1, false, true);
      if (::testing::Test::HasFatalFailure()) return;
    }
}
// Data whose sums stay below 2^24: every order is exact, and the result is the definition's.
TEST(ConvFullDirect16s, ExactBelowTwoTo24) {
  sweepInt<Wyq16s, 1>(-300, 300, true);
  sweepInt<Wyq16s, 3>(-300, 300, true);
  sweepInt<Wyq16s, 4>(-300, 300, true);
}
TEST(ConvFullDirect8u, ExactSumsBothFinishings) {
  sweepInt<Wyq8u, 1>(0, 255, true);
  sweepInt<Wyq8u, 3>(0, 255, true);
  sweepInt<Wyq8u, 4>(0, 255, true);
}
// The row passes' vectors, their phases and the zero-padded windows at the row ends, at every image width
// up to 131 (kernels of one, three and eight columns).
TEST(ConvFullDirect8u, RowEndsAtEveryWidth) {
  uint64_t seed = 900;
  for (int32_t kw : {1, 3, 8})
    for (int32_t iw = kw; iw <= 131; ++iw) {
      checkInt<Wyq8u, 1>({iw, 2, kw, 2}, seed++, 0, 255, 7, true);
      checkInt<Wyq8u, 3>({iw, 2, kw, 2}, seed++, 0, 255, 7, true);
      checkInt<Wyq8u, 4>({iw, 2, kw, 2}, seed++, 0, 255, 7, true);
      if (::testing::Test::HasFatalFailure()) return;
    }
}

// Integer edges: ties through both finishing rules, saturation, the pair of four -32768.
TEST(ConvFullDirect, IntegerEdges) {
  // Divisor 2, one-pixel kernel of 1: row forms (width 3) round halves up, kernels (width 5) to even.
  {
    Plane<Wyq8u> im3(3, 1, 1, 0, 0), im5(5, 1, 1, 0, 0), k(1, 1, 1, 0, 0);
    k.set(0, 0, 0, 1);
    const int v[5] = {1, 3, 5, 7, 9};
    for (int x = 0; x < 5; ++x) {
      im5.set(x, 0, 0, static_cast<Wyq8u>(v[x]));
      if (x < 3) im3.set(x, 0, 0, static_cast<Wyq8u>(v[x]));
    }
    Plane<Wyq8u> d3 = runPath<Wyq8u, 1>(im3, k, 2, 0, 0, 0), d5 = runPath<Wyq8u, 1>(im5, k, 2, 0, 0, 0);
    const int w3[3] = {1, 2, 3}, w5[5] = {0, 2, 2, 4, 4};
    for (int x = 0; x < 3; ++x) EXPECT_EQ(d3.get(x, 0, 0), w3[x]) << x;
    for (int x = 0; x < 5; ++x) EXPECT_EQ(d5.get(x, 0, 0), w5[x]) << x;
  }
  // 16s: 2.5 -> 2, 3.5 -> 4 with divisor 2 (and 4), saturation both ways, the -32768 pair.
  {
    Plane<Wyq16s> im(4, 1, 1, 0, 0), k(1, 1, 1, 0, 0);
    k.set(0, 0, 0, 1);
    const Wyq16s v[4] = {5, 7, 10, 14};
    for (int x = 0; x < 4; ++x) im.set(x, 0, 0, v[x]);
    Plane<Wyq16s> d2 = runPath<Wyq16s, 1>(im, k, 2, 0, 0, 0), d4 = runPath<Wyq16s, 1>(im, k, 4, 0, 0, 0);
    const int w2[4] = {2, 4, 5, 7}, w4[4] = {1, 2, 2, 4};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(d2.get(x, 0, 0), w2[x]) << x;
    for (int x = 0; x < 4; ++x) EXPECT_EQ(d4.get(x, 0, 0), w4[x]) << x;
  }
  {
    Plane<Wyq16s> im(4, 1, 1, 0, 0), k(2, 1, 1, 0, 0);
    for (int x = 0; x < 4; ++x) im.set(x, 0, 0, -32768);
    k.set(0, 0, 0, -32768);
    k.set(1, 0, 0, -32768);
    // Pixel 1 .. 3 get the pair 2^31; times 2^-16 (divisor 65536 is not an int16 limit) is 32768 -> 32767.
    Plane<Wyq16s> d = runPath<Wyq16s, 1>(im, k, 65536, 0, 0, 0);
    EXPECT_EQ(d.get(0, 0, 0), 16384);
    for (int x = 1; x < 4; ++x) EXPECT_EQ(d.get(x, 0, 0), 32767) << x;
    Plane<Wyq16s> n = runPath<Wyq16s, 1>(im, k, -65536, 0, 0, 0);
    for (int x = 1; x < 4; ++x) EXPECT_EQ(n.get(x, 0, 0), -32768) << x;
    // 2^31 / 2^17 = 16384 exactly: the pair is +2^31, not -2^31.
    Plane<Wyq16s> h = runPath<Wyq16s, 1>(im, k, 131072, 0, 0, 0);
    for (int x = 1; x < 4; ++x) EXPECT_EQ(h.get(x, 0, 0), 16384) << x;
  }
  // 8u 255s with a 3 x 3 kernel of ones and divisor 9 -> 255 at the centre; negative divisor -> 0.
  {
    Plane<Wyq8u> im(3, 3, 1, 0, 0), k(3, 3, 1, 0, 0), im5(5, 3, 1, 0, 0);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) {
        if (x < 3) im.set(x, y, 0, 255), k.set(x, y, 0, 1);
        im5.set(x, y, 0, 255);
      }
    EXPECT_EQ((runPath<Wyq8u, 1>(im, k, 9, 0, 0, 0).get(2, 2, 0)), 255);
    EXPECT_EQ((runPath<Wyq8u, 1>(im5, k, 9, 0, 0, 0).get(2, 2, 0)), 255);
    EXPECT_EQ((runPath<Wyq8u, 1>(im5, k, -1, 0, 0, 0).get(2, 2, 0)), 0);
  }
}

// A kernel of more than 33,025 pixels of 255 over 255s: the middle sums pass 2^31 and stay exact. About
// 10^9 products: the AVX2 build alone, uninstrumented.
TEST(ConvFullDirect8u, WideKernelSumsDoNotWrap) {
  if (std::strcmp(WYQ_TEST_CODE, "j8") != 0 || wyq::test::librarySanitized()) GTEST_SKIP() << "one build";
  const int32_t n = 200, m = 166;  // 33,200 pixels each
  Plane<Wyq8u> im(n, m, 1, 0, 0), k(n, m, 1, 0, 0);
  std::memset(im.base(), 255, im.bytes.size() - 32);
  std::memset(k.base(), 255, k.bytes.size() - 32);
  auto count = [](int32_t x, int32_t len) { return std::min(x, len - 1) - std::max(0, x - len + 1) + 1; };
  for (int32_t divisor : {33200, 10000000}) {
    Plane<Wyq8u> d = runPath<Wyq8u, 1>(im, k, divisor, 0, 0, 5);
    const float inv = 1.0f / static_cast<float>(divisor);
    for (int32_t y = 0; y < d.h; ++y)
      for (int32_t x = 0; x < d.w; ++x) {
        const int64_t sum = int64_t{65025} * count(x, n) * count(y, m);
        const float v = static_cast<float>(static_cast<double>(sum)) * inv;
        const int want = static_cast<int>(std::fmin(255.0f, std::nearbyint(v)));
        ASSERT_EQ(d.get(x, y, 0), want) << x << "," << y << " divisor " << divisor;
      }
  }
}

// Integer results do not follow the caller's rounding field.
TEST(ConvFullDirect, IntegerResultsUnderEveryRoundingMode) {
  wyq::test::Rng rng(3);
  Plane<Wyq16s> im(9, 3, 3, 2, 0), k(4, 2, 3, 0, 0);
  fill(im, rng, -32768, 32767, false);
  fill(k, rng, -32768, 32767, false);
  Plane<Wyq8u> im8(6, 2, 1, 0, 0), k8(3, 2, 1, 0, 0);
  fill(im8, rng, 0, 255, false);
  fill(k8, rng, 0, 255, false);
  Plane<Wyq16s> ref = runPath<Wyq16s, 3>(im, k, 3, 0, 0, 0);
  Plane<Wyq8u> ref8 = runPath<Wyq8u, 1>(im8, k8, 7, 0, 0, 0);
  for (int mode : {FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO}) {
    std::fesetround(mode);
    Plane<Wyq16s> d = runPath<Wyq16s, 3>(im, k, 3, 0, 0, 0);
    Plane<Wyq8u> d8 = runPath<Wyq8u, 1>(im8, k8, 7, 0, 0, 0);
    const int got = std::fegetround();
    std::fesetround(FE_TONEAREST);
    EXPECT_EQ(got, mode) << "the caller's mode comes back";
    EXPECT_EQ(d.bytes, ref.bytes) << mode;
    EXPECT_EQ(d8.bytes, ref8.bytes) << mode;
  }
}

}  // namespace
