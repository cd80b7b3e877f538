// Histograms of oriented gradients: the configuration rules, the spec with its spatial weight table, and
// the descriptors of lists of detection windows.
//
// Spec layout (any address, no pointers, so one layout on both word sizes): fourteen 32-bit words (tag,
// blocksByColumn, cellSize, blockSize, blockStride, binCount, sigma, clipThreshold, window width and
// height, cells across and down (2), blockLength = 4 * binCount, descriptorLength) followed by the
// blockSize x blockSize weight table, row-major; the reported size keeps 16 spare bytes beyond it.
//
// The weight table holds the weight of each block pixel toward the block's top-left cell (a tent per axis
// times a Gaussian over the block, cut to 0 past the centre of the second cell); the other three cells
// read it mirrored.
//
// A call computes, over the processed region (the part of the ROI that whole blocks on the stride grid
// cover, whose right and bottom edges are image edges for the border rule), per pixel the centred
// differences dx, dy (three channels: the channel with the largest squared magnitude, ties to the lower),
// the orientation in bin units by the 0.28 arctangent approximation, the magnitude and the two votes,
// into the work buffer: 32-bit slots in three planes of the region's size (bin pair, w0, w1). Then each
// accepted window gathers its blocks from the planes. All arithmetic is single precision in the stated
// order; the block normalisation sums from the block's first value in every build.
#include <string.h>

#include "image/image.h"
#include "image/feature/hog_vote.h"
#include "signal/math/scalar_math.h"

WYQ_NS_BEGIN
namespace image {
namespace feature {
namespace {

struct Hdr {
  uint32_t tag;
  int32_t blocksByColumn, cellSize, blockSize, blockStride, binCount;
  float sigma, clipThreshold;
  int32_t windowWidth, windowHeight, cellsAcross, cellsDown, blockLength, descriptorLength;
};
static_assert(sizeof(Hdr) == 56, "fourteen words before the table");
constexpr uint32_t kTag = 0x4B61738F;

StatusCode validate(const HOGConfig* c) {
  if (!c) return ErrNullPointer;
  if (c->cellSize < 2 || c->cellSize > 16) return ErrMode;
  if (c->blockSize > 64 || c->blockSize < c->cellSize || c->blockSize % c->cellSize ||
      c->blockSize / c->cellSize != 2)
    return ErrMode;
  // A stride of 0 would divide by zero below and a negative one gives no blocks: refused with the other
  // geometry rules.
  if (c->blockStride <= 0 || c->blockStride % c->cellSize) return ErrMode;
  if (c->binCount < 2 || c->binCount > 16) return ErrMode;
  if (!(c->sigma > 0.0f) || !(c->clipThreshold > 0.0f)) return ErrMode;
  if (c->windowSize.width < c->blockSize || c->windowSize.height < c->blockSize) return ErrSize;
  if ((c->windowSize.width - c->blockSize) % c->blockStride || (c->windowSize.height - c->blockSize) % c->blockStride)
    return ErrSize;
  return StatusOk;
}

bool readHdr(const HOGSpec* spec, Hdr* h) {
  memcpy(h, spec, sizeof *h);
  return h->tag == kTag;
}

template <class T> inline float diff(T a, T b) {
  if constexpr (sizeof(T) == 4) return a - b;
  else return static_cast<float>(static_cast<int32_t>(a) - static_cast<int32_t>(b));
}

template <class T>
inline const T* rowOf(const T* src, intptr_t step, intptr_t y) {
  return reinterpret_cast<const T*>(reinterpret_cast<const uint8_t*>(src) + y * step);
}

// Gradient and vote stage over the W x H region. P(x, y) beyond the region: the pixel in memory on a side
// whose bit is set, else mirror (kind 3: the pixel one further in), replicate (kind 1) or the constant.
template <class T, int CH>
void gradients(const T* src, intptr_t ss, int W, int H, BorderWord border, const T* cv, float scale, int bins,
               uint8_t* binP, uint8_t* w0P, uint8_t* w1P) {
  const int kind = border & 0xF;
  const bool top = border & BorderTopInMem, bottom = border & BorderBottomInMem, left = border & BorderLeftInMem,
             right = border & BorderRightInMem;
  for (int y = 0; y < H; ++y) {
    const T* row = rowOf(src, ss, y);
    const T* up = (y > 0 || top) ? rowOf(src, ss, y - 1) : kind == BorderMirr ? rowOf(src, ss, 1)
                                                           : kind == BorderRepl ? row : nullptr;
    const T* dn = (y < H - 1 || bottom) ? rowOf(src, ss, y + 1)
                  : kind == BorderMirr  ? rowOf(src, ss, H - 2)
                  : kind == BorderRepl  ? row
                                        : nullptr;
    const intptr_t base = static_cast<intptr_t>(y) * W;
    // The differences of a run of pixels, then their votes.
    constexpr int kRun = 64;
    float gxs[kRun], gys[kRun];
    for (int x = 0; x < W; ++x) {
      // Element index of the left and right neighbour; lc, rc: the constant stands there instead.
      const bool lm = x > 0 || left, rm = x < W - 1 || right;
      const bool lc = !lm && kind != BorderMirr && kind != BorderRepl, rc = !rm && kind != BorderMirr && kind != BorderRepl;
      const intptr_t li = lm ? static_cast<intptr_t>(x - 1) * CH : kind == BorderMirr ? CH : 0;
      const intptr_t ri = rm ? static_cast<intptr_t>(x + 1) * CH
                          : kind == BorderMirr ? static_cast<intptr_t>(W - 2) * CH
                                               : static_cast<intptr_t>(x) * CH;
      float gx = 0, gy = 0, best = 0;
      for (int c = 0; c < CH; ++c) {
        const intptr_t xi = static_cast<intptr_t>(x) * CH + c;
        const T l = lc ? cv[c] : row[li + c];
        const T r = rc ? cv[c] : row[ri + c];
        const T u = up ? up[xi] : cv[c];
        const T d = dn ? dn[xi] : cv[c];
        const float ex = diff(r, l), ey = diff(d, u);
        if (CH == 1) {
          gx = ex, gy = ey;
        } else {
          const float m = ex * ex + ey * ey;
          // Channel 1 over 0 when strictly larger; channel 2 over the kept one when strictly larger.
          if (c == 0 || m > best) gx = ex, gy = ey, best = m;
        }
      }
      gxs[x % kRun] = gx, gys[x % kRun] = gy;
      if (x % kRun == kRun - 1 || x == W - 1) {
        const int x0 = x - x % kRun;
        voteRow(gxs, gys, x - x0 + 1, scale, bins, binP, w0P, w1P, base + x0);
      }
    }
  }
}

// L2-Hys: scale to unit length, clip at tau, scale again; sums from the first value.
void normalise(float* h, int n, float tau) {
  const float kTiny = 1.1920928955078125e-7f;
  float s = 0;
  for (int i = 0; i < n; ++i) s = s + h[i] * h[i];
  const float r = 1.0f / wyqsSqrtOneF(s + kTiny);
  float s2 = 0;
  for (int i = 0; i < n; ++i) {
    const float u = h[i] * r;
    h[i] = u < tau ? u : tau;
    s2 = s2 + h[i] * h[i];
  }
  const float r2 = 1.0f / wyqsSqrtOneF(s2 + kTiny);
  for (int i = 0; i < n; ++i) h[i] = h[i] * r2;
}

// Where block (i, j) of a window lies in its descriptor, in blocks.
inline intptr_t blockAt(const Hdr& h, int i, int j, int bx, int by) {
  return h.blocksByColumn == 0 ? static_cast<intptr_t>(j) * bx + i : static_cast<intptr_t>(i) * by + j;
}

// Descriptor of the window whose top-left slot is o in planes of pitch W. shared (or null): per block in
// descriptor order, the same block already normalised in an earlier descriptor, copied instead.
void window(float* dst, const uint8_t* binP, const uint8_t* w0P, const uint8_t* w1P, intptr_t o, intptr_t W,
            const Hdr& h, const uint8_t* table, const float* const* shared) {
  const int bs = h.blockSize, n = bs - 1, nb = h.binCount, len = h.blockLength;
  const int bx = (h.windowWidth - bs) / h.blockStride + 1, by = (h.windowHeight - bs) / h.blockStride + 1;
  for (int j = 0; j < by; ++j) {
    for (int i = 0; i < bx; ++i) {
      if (shared && shared[blockAt(h, i, j, bx, by)]) {
        memcpy(dst + blockAt(h, i, j, bx, by) * len, shared[blockAt(h, i, j, bx, by)], static_cast<size_t>(len) * 4);
        continue;
      }
      // The four cells' sums of a bin side by side, lane c holding acc[c * nb + bin]: each lane takes the
      // scalar steps acc += q[c] x w (a product, then a sum) in pixel order, two vector updates a pixel
      // instead of eight scalar ones through memory.
      typedef float F4 __attribute__((vector_size(16)));
      F4 quad[16];
      for (int k = 0; k < nb; ++k) quad[k] = F4{0.0f, 0.0f, 0.0f, 0.0f};
      const intptr_t b = o + static_cast<intptr_t>(j) * h.blockStride * W + static_cast<intptr_t>(i) * h.blockStride;
      for (int k = 0; k < bs; ++k) {
        for (int l = 0; l < bs; ++l) {
          const intptr_t s = b + k * W + l;
          int16_t pair[2];
          memcpy(pair, binP + 4 * s, 4);
          const float w0 = get<float>(w0P, s), w1 = get<float>(w1P, s);
          const F4 q = {get<float>(table, k * bs + l), get<float>(table, (n - k) * bs + l),
                        get<float>(table, k * bs + (n - l)), get<float>(table, (n - k) * bs + (n - l))};
          quad[pair[0]] += q * w0;
          quad[pair[1]] += q * w1;
        }
      }
      float acc[64];
      for (int c = 0; c < 4; ++c)
        for (int k = 0; k < nb; ++k) acc[c * nb + k] = quad[k][c];
      normalise(acc, len, h.clipThreshold);
      memcpy(dst + blockAt(h, i, j, bx, by) * len, acc, static_cast<size_t>(len) * 4);
    }
  }
}

template <class T, int CH>
StatusCode hog(const T* src, int32_t ss, Size2D roi, const Point2D* loc, int32_t count, float* dst,
               const HOGSpec* spec, BorderWord border, const T* cv, uint8_t* buf) {
  if (!spec || !src || !dst || !buf || (CH == 3 && !cv)) return ErrNullPointer;
  Hdr h;
  if (!readHdr(spec, &h)) return ErrSpecMismatch;
  if (ss <= 0) return ErrStep;
  if (ss % static_cast<int32_t>(sizeof(T))) return ErrStepAlign;
  if (roi.width < h.windowWidth || roi.height < h.windowHeight) return ErrSize;
  if (count <= 0) return ErrBadArgument;
  if (!loc && count > 1) return ErrNullPointer;
  const uint32_t bw = static_cast<uint32_t>(border);
  if (bw > 255) return ErrBorder;
  if (bw != BorderAllInMem) {
    const uint32_t kind = bw & 0xF;
    if (kind != BorderRepl && kind != BorderMirr && kind != BorderConst) return ErrBorder;
  }
  const int bs = h.blockSize, st = h.blockStride;
  const int W = bs + (roi.width - bs) / st * st, H = bs + (roi.height - bs) / st * st;
  const intptr_t plane = static_cast<intptr_t>(W) * H * 4;
  uint8_t* binP = buf;
  uint8_t* w0P = buf + plane;
  uint8_t* w1P = buf + 2 * plane;
  const float scale = static_cast<float>(static_cast<double>(h.binCount) / 3.14159265358979323846);
  gradients<T, CH>(src, ss, W, H, border, cv, scale, h.binCount, binP, w0P, w1P);
  const uint8_t* table = reinterpret_cast<const uint8_t*>(spec) + sizeof(Hdr);
  const Point2D origin = {0, 0};
  auto accepted = [&](const Point2D& p) {
    return p.x >= 0 && p.y >= 0 && static_cast<int64_t>(p.x) + h.windowWidth <= W &&
           static_cast<int64_t>(p.y) + h.windowHeight <= H;
  };
  // A block's normalised histogram depends only on where it lies, so windows on a common grid (a sliding
  // search) share blocks: each block of a window is copied from the latest of the previous kLookBack
  // windows that holds it, the same bits as forming it again. Windows of more than kMaxShared blocks
  // form all of theirs.
  constexpr int kMaxShared = 1024, kLookBack = 512;
  const int bx = (h.windowWidth - bs) / st + 1, by = (h.windowHeight - bs) / st + 1;
  const bool share = loc && count > 1 && static_cast<int64_t>(bx) * by <= kMaxShared;
  for (int32_t n = 0; n < count; ++n) {
    const Point2D p = loc ? loc[n] : origin;
    if (!accepted(p)) continue;
    const float* shared[kMaxShared];
    bool any = false;
    if (share) {
      int remaining = bx * by;
      for (int b = 0; b < remaining; ++b) shared[b] = nullptr;
      intptr_t back = 0;  // accepted windows between m and n, m included: m's descriptor lies that far back
      for (int32_t m = n - 1; m >= 0 && n - m <= kLookBack && remaining > 0; --m) {
        const Point2D q = loc[m];
        if (!accepted(q)) continue;
        ++back;
        const int64_t dx = static_cast<int64_t>(p.x) - q.x, dy = static_cast<int64_t>(p.y) - q.y;
        if (dx % st || dy % st) continue;
        // Block (i, j) of this window is block (i + di, j + dj) of window m.
        const int64_t di = dx / st, dj = dy / st;
        if (di <= -bx || di >= bx || dj <= -by || dj >= by) continue;
        const float* md = dst - back * h.descriptorLength;
        for (int j = static_cast<int>(dj < 0 ? -dj : 0); j < by && j + dj < by; ++j)
          for (int i = static_cast<int>(di < 0 ? -di : 0); i < bx && i + di < bx; ++i) {
            const float*& slot = shared[blockAt(h, i, j, bx, by)];
            if (slot) continue;
            slot = md + blockAt(h, static_cast<int>(i + di), static_cast<int>(j + dj), bx, by) * h.blockLength;
            --remaining;
            any = true;
          }
      }
    }
    window(dst, binP, w0P, w1P, static_cast<intptr_t>(p.y) * W + p.x, W, h, table, any ? shared : nullptr);
    dst += h.descriptorLength;
  }
  return StatusOk;
}

}  // namespace
}  // namespace feature
}  // namespace image
WYQ_NS_END

namespace wh = ::wyq::WYQ_CODE::image::feature;

extern "C" StatusCode WYQ_FN(wyqiHOGGetSize)(const HOGConfig* pConfig, int32_t* pSpecSize) {
  if (!pSpecSize) return ErrNullPointer;
  if (StatusCode s = wh::validate(pConfig)) return s;
  *pSpecSize = 4 * pConfig->blockSize * pConfig->blockSize + 72;
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiHOGGetSize);

extern "C" StatusCode WYQ_FN(wyqiHOGInit)(const HOGConfig* pConfig, HOGSpec* pSpec) {
  if (!pConfig || !pSpec) return ErrNullPointer;
  if (StatusCode s = wh::validate(pConfig)) return s;
  const HOGConfig& c = *pConfig;
  const int bs = c.blockSize, cs = c.cellSize;
  const int bx = (c.windowSize.width - bs) / c.blockStride + 1, by = (c.windowSize.height - bs) / c.blockStride + 1;
  const wh::Hdr h = {wh::kTag,  c.blocksByColumn, cs, bs, c.blockStride, c.binCount, c.sigma, c.clipThreshold,
                     c.windowSize.width, c.windowSize.height, bs / cs, bs / cs, 4 * c.binCount,
                     bx * by * 4 * c.binCount};
  memcpy(pSpec, &h, sizeof h);
  uint8_t* table = reinterpret_cast<uint8_t*>(pSpec) + sizeof h;
  const float fcs = static_cast<float>(cs);
  const float g = 1.0f / (c.sigma * c.sigma * 2.0f);
  const int cut = bs - cs / 2;
  for (int i = 0; i < bs; ++i) {
    for (int j = 0; j < bs; ++j) {
      float ti = (static_cast<float>(i) + 0.5f) / fcs - 0.5f, tj = (static_cast<float>(j) + 0.5f) / fcs - 0.5f;
      ti = 1.0f - (ti < 0 ? -ti : ti);
      tj = 1.0f - (tj < 0 ? -tj : tj);
      float w = ti * tj;
      const float di = static_cast<float>(i - bs / 2) + 0.5f, dj = static_cast<float>(j - bs / 2) + 0.5f;
      w = w * ::wyq::WYQ_CODE::wyqsExpOneF(-(di * di + dj * dj) * g);
      if (i >= cut || j >= cut) w = 0.0f;
      memcpy(table + 4 * (i * bs + j), &w, 4);
    }
  }
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiHOGInit);

extern "C" StatusCode WYQ_FN(wyqiHOGGetBufferSize)(const HOGSpec* pSpec, Size2D roiSize, int32_t* pBufferSize) {
  if (!pSpec || !pBufferSize) return ErrNullPointer;
  wh::Hdr h;
  if (!wh::readHdr(pSpec, &h)) return ErrSpecMismatch;
  if (roiSize.height < h.windowHeight || roiSize.width < h.windowWidth) return ErrSize;
  // In 64 bits: the 32-bit product wraps above 178,956,970 pixels and would undersize the buffer.
  const int64_t size = static_cast<int64_t>(roiSize.height) * 12 * roiSize.width;
  if (size > 0x7FFFFFFF) return ErrSizeOverflow;
  *pBufferSize = static_cast<int32_t>(size);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiHOGGetBufferSize);

extern "C" StatusCode WYQ_FN(wyqiHOGGetDescriptorSize)(const HOGSpec* pSpec, int32_t* pDescriptorSize) {
  if (!pSpec || !pDescriptorSize) return ErrNullPointer;
  wh::Hdr h;
  if (!wh::readHdr(pSpec, &h)) return ErrSpecMismatch;
  *pDescriptorSize = 4 * h.descriptorLength;
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiHOGGetDescriptorSize);

#define WYQ_HOG(TW, T)                                                                                          \
  extern "C" StatusCode WYQ_FN(wyqiHOG_##TW##_C1R)(const T* pSrc, int32_t srcStep, Size2D roiSize,               \
                                                   const Point2D* pLocation, int32_t nLocations, Wyq32f* pDst,    \
                                                   const HOGSpec* pSpec, BorderWord borderID, T borderValue,     \
                                                   Wyq8u* pBuffer) {                                             \
    return wh::hog<T, 1>(pSrc, srcStep, roiSize, pLocation, nLocations, pDst, pSpec, borderID, &borderValue,    \
                         pBuffer);                                                                               \
  }                                                                                                              \
  WYQ_CHECK_SIGNATURE(wyqiHOG_##TW##_C1R);                                                                       \
  extern "C" StatusCode WYQ_FN(wyqiHOG_##TW##_C3R)(const T* pSrc, int32_t srcStep, Size2D roiSize,               \
                                                   const Point2D* pLocation, int32_t nLocations, Wyq32f* pDst,    \
                                                   const HOGSpec* pSpec, BorderWord borderID,                    \
                                                   const T* borderValue, Wyq8u* pBuffer) {                       \
    return wh::hog<T, 3>(pSrc, srcStep, roiSize, pLocation, nLocations, pDst, pSpec, borderID, borderValue,     \
                         pBuffer);                                                                               \
  }                                                                                                              \
  WYQ_CHECK_SIGNATURE(wyqiHOG_##TW##_C3R);

WYQ_HOG(8u32f, Wyq8u)
WYQ_HOG(16u32f, Wyq16u)
WYQ_HOG(16s32f, Wyq16s)
WYQ_HOG(32f, Wyq32f)
