// The gradients the inpainting fill reads. Per pixel and channel a (horizontal, vertical) pair of 16-bit
// values; a box edge has one-sided differences and nothing outside the box is read.
//   signed:   interior 2·(I(next) - I(prev)), first I(next) - I(self), last I(self) - I(prev);
//   absolute: interior |I(self) - I(prev)| + |I(next) - I(self)|, edges 2·|I(inner) - I(self)|;
//   an axis of length 1 gives 0. Magnitudes stay within 510, far inside int16.
#include <stdint.h>

#include "vision/inpaint/inpaint.h"

WYQ_NS_BEGIN
namespace inpaint {
namespace {

inline int32_t iabs(int32_t v) { return v < 0 ? -v : v; }

// The component of a pixel from its own value and those of its two neighbours on one axis. havePrev and
// haveNext say which neighbours take part (inside the box and, where the caller asks, known).
inline int16_t component(int32_t self, int32_t prev, int32_t next, bool havePrev, bool haveNext, bool absolute) {
  if (havePrev && haveNext) return static_cast<int16_t>(absolute ? iabs(self - prev) + iabs(next - self) : 2 * (next - prev));
  if (haveNext) return static_cast<int16_t>(absolute ? 2 * iabs(next - self) : next - self);
  if (havePrev) return static_cast<int16_t>(absolute ? 2 * iabs(self - prev) : self - prev);
  return 0;
}

struct Planes {
  const uint8_t* src;
  intptr_t srcStep;
  int16_t* grad;
  intptr_t gradStep;
  int32_t ch;
  int32_t at(int32_t x, int32_t y, int32_t c) const { return src[y * srcStep + x * ch + c]; }
  int16_t* pair(int32_t x, int32_t y, int32_t c) const {
    return reinterpret_cast<int16_t*>(reinterpret_cast<uint8_t*>(grad) + y * gradStep) + 2 * (x * ch + c);
  }
};

}  // namespace

void gradientSelected(const uint8_t* src, intptr_t srcStep, int16_t* grad, intptr_t gradStep, const uint8_t* sel,
                      intptr_t selStep, Box b, int32_t ch, bool absolute) {
  const Planes p{src, srcStep, grad, gradStep, ch};
  for (int32_t y = 0; y < b.h; ++y) {
    const uint8_t* s = sel + y * selStep;
    for (int32_t x = 0; x < b.w; ++x) {
      if (!s[x]) continue;
      for (int32_t c = 0; c < ch; ++c) {
        const int32_t self = p.at(x, y, c);
        int16_t* g = p.pair(x, y, c);
        g[0] = component(self, x > 0 ? p.at(x - 1, y, c) : 0, x + 1 < b.w ? p.at(x + 1, y, c) : 0, x > 0, x + 1 < b.w,
                         absolute);
        g[1] = component(self, y > 0 ? p.at(x, y - 1, c) : 0, y + 1 < b.h ? p.at(x, y + 1, c) : 0, y > 0, y + 1 < b.h,
                         absolute);
      }
    }
  }
}

// A neighbour beyond the box edge counts as the pixel itself, which is known: with both neighbours known
// the component keeps its value (on the first and last column that is the one-sided value the whole pass
// wrote, every ring pixel lying in the band); a pending neighbour drops out of the difference.
void gradientRing(const uint8_t* src, intptr_t srcStep, int16_t* grad, intptr_t gradStep, const uint8_t* sel,
                  intptr_t selStep, const uint8_t* pending, intptr_t pendStep, Box b, int32_t ch, bool absolute) {
  const Planes p{src, srcStep, grad, gradStep, ch};
  for (int32_t y = 0; y < b.h; ++y) {
    const uint8_t* s = sel + y * selStep;
    const uint8_t* f = pending + y * pendStep;
    for (int32_t x = 0; x < b.w; ++x) {
      if (!s[x]) continue;
      const bool lp = x > 0 && f[x - 1], rp = x + 1 < b.w && f[x + 1];
      const bool up = y > 0 && f[x - pendStep], dp = y + 1 < b.h && f[x + pendStep];
      for (int32_t c = 0; c < ch; ++c) {
        const int32_t self = p.at(x, y, c);
        int16_t* g = p.pair(x, y, c);
        if (lp || rp) {
          const int32_t prev = x > 0 ? p.at(x - 1, y, c) : self, next = x + 1 < b.w ? p.at(x + 1, y, c) : self;
          g[0] = component(self, prev, next, !lp, !rp, absolute);
        }
        if (up || dp) {
          const int32_t prev = y > 0 ? p.at(x, y - 1, c) : self, next = y + 1 < b.h ? p.at(x, y + 1, c) : self;
          g[1] = component(self, prev, next, !up, !dp, absolute);
        }
      }
    }
  }
}

void gradientPoint(const uint8_t* src, intptr_t srcStep, int16_t* grad, intptr_t gradStep, uint8_t* pending,
                   intptr_t pendStep, Box b, int32_t ch, bool absolute, int32_t y, int32_t x) {
  const Planes p{src, srcStep, grad, gradStep, ch};
  auto known = [&](int32_t xx, int32_t yy) { return pending[yy * pendStep + xx] == 0; };
  pending[y * pendStep + x] = 0;
  for (int32_t c = 0; c < ch; ++c) {
    const int32_t self = p.at(x, y, c);
    int16_t* g = p.pair(x, y, c);
    // The pixel itself: the neighbours on each axis that are inside and known; none leaves the value.
    {
      const bool hu = y > 0 && known(x, y - 1), hd = y + 1 < b.h && known(x, y + 1);
      if (hu || hd) g[1] = component(self, hu ? p.at(x, y - 1, c) : 0, hd ? p.at(x, y + 1, c) : 0, hu, hd, absolute);
      const bool hl = x > 0 && known(x - 1, y), hr = x + 1 < b.w && known(x + 1, y);
      if (hl || hr) g[0] = component(self, hl ? p.at(x - 1, y, c) : 0, hr ? p.at(x + 1, y, c) : 0, hl, hr, absolute);
    }
    // Its neighbours: the central form once the far pixel is known, else the one-sided form toward p when
    // the neighbour itself is known.
    if (y >= 1) {
      const int32_t a = p.at(x, y - 1, c);
      int16_t* ga = p.pair(x, y - 1, c) + 1;
      if (y >= 2 && known(x, y - 2)) *ga = component(a, p.at(x, y - 2, c), self, true, true, absolute);
      else if (known(x, y - 1)) *ga = component(a, 0, self, false, true, absolute);
    }
    if (y + 1 < b.h) {
      const int32_t d = p.at(x, y + 1, c);
      int16_t* gd = p.pair(x, y + 1, c) + 1;
      if (y + 2 < b.h && known(x, y + 2)) *gd = component(d, self, p.at(x, y + 2, c), true, true, absolute);
      else if (known(x, y + 1)) *gd = component(d, self, 0, true, false, absolute);
    }
    if (x >= 1) {
      const int32_t l = p.at(x - 1, y, c);
      int16_t* gl = p.pair(x - 1, y, c);
      if (x >= 2 && known(x - 2, y)) *gl = component(l, p.at(x - 2, y, c), self, true, true, absolute);
      else if (known(x - 1, y)) *gl = component(l, 0, self, false, true, absolute);
    }
    if (x + 1 < b.w) {
      const int32_t r = p.at(x + 1, y, c);
      int16_t* gr = p.pair(x + 1, y, c);
      if (x + 2 < b.w && known(x + 2, y)) *gr = component(r, self, p.at(x + 2, y, c), true, true, absolute);
      else if (known(x + 1, y)) *gr = component(r, self, 0, true, false, absolute);
    }
  }
}

namespace {
// The low 16 bits of a product truncated toward zero; a product beyond int32 (or NaN) converts to the
// integer indefinite value 0x80000000, whose low bits are 0.
inline int16_t low16(double v) {
  if (!(v > -2147483649.0 && v < 2147483648.0)) return 0;
  return static_cast<int16_t>(static_cast<uint32_t>(static_cast<int32_t>(v)) & 0xFFFFu);
}
}  // namespace

// Interior: the difference across the pixel times 2048, the horizontal product formed in double and the
// vertical one in single precision; edges: the one-sided difference times 4096.
void distanceGradient(const float* t, intptr_t tStep, int16_t* grad, intptr_t gradStep, const uint8_t* sel,
                      intptr_t selStep, Box b) {
  auto T = [&](int32_t x, int32_t y) { return reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(t) + y * tStep)[x]; };
  for (int32_t y = 0; y < b.h; ++y) {
    const uint8_t* s = sel + y * selStep;
    int16_t* g = reinterpret_cast<int16_t*>(reinterpret_cast<uint8_t*>(grad) + y * gradStep);
    for (int32_t x = 0; x < b.w; ++x) {
      if (!s[x]) continue;
      int16_t h = 0, v = 0;
      if (b.w > 1) {
        if (x == 0) h = low16(static_cast<double>((T(1, y) - T(0, y)) * 4096.0f));
        else if (x == b.w - 1) h = low16(static_cast<double>((T(x, y) - T(x - 1, y)) * 4096.0f));
        else h = low16(static_cast<double>(T(x + 1, y) - T(x - 1, y)) * 2048.0);
      }
      if (b.h > 1) {
        if (y == 0) v = low16(static_cast<double>((T(x, 1) - T(x, 0)) * 4096.0f));
        else if (y == b.h - 1) v = low16(static_cast<double>((T(x, y) - T(x, y - 1)) * 4096.0f));
        else v = low16(static_cast<double>((T(x, y + 1) - T(x, y - 1)) * 2048.0f));
      }
      g[2 * x] = h;
      g[2 * x + 1] = v;
    }
  }
}

}  // namespace inpaint
WYQ_NS_END
