// The border worker of the volume filter and median: which sides need a built border, the padded copies
// of the slabs along those sides, and the kernel over each slab and over the inner block.
//
// Along an axis with kernel size k and anchor a = (k - 1) / 2 an output at p reads p - (k - 1 - a) to p + a:
// `before` = k - 1 - a positions ahead of the region, `after` = a behind it (equal for odd k, one apart for
// even k). The built borders have exactly these extents, so a padded copy holds the window of every output
// it serves and nothing is read outside it or outside a side declared in memory. A side whose extent is 0
// needs nothing and counts as in memory.
#include "image/volume/volume.h"

WYQ_NS_BEGIN
namespace image {
namespace volume {
namespace {

inline uint64_t roundUp(uint64_t v, uint64_t m) { return (v + m - 1) / m * m; }

constexpr int32_t kNear[3] = {0x40, 0x10, 0x1000};  // left, top, front
constexpr int32_t kFar[3] = {0x80, 0x20, 0x2000};   // right, bottom, back

struct Axis {
  intptr_t n;       // region length
  intptr_t before;  // window positions ahead of an output
  intptr_t after;   // and behind it
  bool nearMem, farMem;
};

// One block of outputs [o, o + len) along an axis: the window it reads, the part of it read from the
// source (region or declared memory), and the built extents on either side.
struct Span {
  intptr_t o, len;
  intptr_t readLo, readLen, builtBefore, builtAfter;
};

Span spanOf(const Axis& a, intptr_t o, intptr_t len) {
  const intptr_t lo = o - a.before, hi = o + len - 1 + a.after;
  const intptr_t okLo = a.nearMem ? -a.before : 0, okHi = a.farMem ? a.n - 1 + a.after : a.n - 1;
  const intptr_t rLo = lo > okLo ? lo : okLo, rHi = hi < okHi ? hi : okHi;
  return {o, len, rLo, rHi - rLo + 1, rLo - lo, hi - rHi};
}

struct Job {
  const uint8_t* src;
  intptr_t sps, ss;
  uint8_t* dst;
  intptr_t dps, ds;
  Axis axis[3];
  bool replicate;
  const void* value;
  const void* spec;
  uint8_t* scratch;  // unrounded buffer, the sort area
  uint8_t* work;     // where the padded copies go
  const WorkerEntry* entry;

  // The outputs [x, y, z] of a block, through a padded copy of their window in the work area, or straight
  // from the source when no side of the window is built.
  void block(const Span& x, const Span& y, const Span& z) const {
    if (x.len <= 0 || y.len <= 0 || z.len <= 0) return;
    const intptr_t E = entry->elemBytes;
    uint8_t* out = at(dst, dps, ds, x.o, y.o, z.o, E);
    const bool direct = !x.builtBefore && !x.builtAfter && !y.builtBefore && !y.builtAfter && !z.builtBefore &&
                        !z.builtAfter;
    if (direct) {
      entry->kernel(at(src, sps, ss, x.readLo, y.readLo, z.readLo, E), sps, ss, out, dps, ds, x.len, y.len, z.len,
                    spec, scratch);
      return;
    }
    const intptr_t pw = x.builtBefore + x.readLen + x.builtAfter, ph = y.builtBefore + y.readLen + y.builtAfter,
                   pd = z.builtBefore + z.readLen + z.builtAfter;
    const intptr_t rowStep = pw * E, planeStep = pw * ph * E;
    const CopyGeometry g{static_cast<uint64_t>(x.readLen),     static_cast<uint64_t>(y.readLen),
                         static_cast<uint64_t>(z.readLen),     static_cast<uint64_t>(pw),
                         static_cast<uint64_t>(ph),            static_cast<uint64_t>(pd),
                         static_cast<uint64_t>(y.builtBefore), static_cast<uint64_t>(x.builtBefore),
                         static_cast<uint64_t>(z.builtBefore)};
    const uint8_t* from = at(src, sps, ss, x.readLo, y.readLo, z.readLo, E);
    if (replicate) copyReplicate(from, sps, ss, work, planeStep, rowStep, g, static_cast<int>(E));
    else copyConst(from, sps, ss, work, planeStep, rowStep, g, value, static_cast<int>(E));
    entry->kernel(work, planeStep, rowStep, out, dps, ds, x.len, y.len, z.len, spec, scratch);
  }
};

}  // namespace

int64_t bufferBytes(int64_t kw, int64_t kh, int64_t kd, int64_t W, int64_t H, int64_t D, int elemBytes,
                    bool sortArea, int64_t limit) {
  // The largest padded copy: the whole padded region P x Q x E bounds every slab this worker builds; the
  // three slab measures are kept from the sizes callers were first given (a kernel side of 2 counting two
  // positions behind). 32 bytes cover the rounding of the buffer, then the sort area of kw * kh * kd
  // elements rounded to 64. Products are tested for overflow.
  const int64_t K = (kw - 1) / 2, L = (kh - 1) / 2, M = (kd - 1) / 2;
  const int64_t U = kw == 2 ? 2 : kw - K - 1, T = kh == 2 ? 2 : kh - L - 1, R = kd - M - 1;
  const int64_t P = kw + W - 1, Q = kh + H - 1, E = kd + D - 1;
  int64_t n = 0, c = 0, s = 0;
  auto mul3 = [](int64_t a, int64_t b, int64_t d, int64_t* out) {
    return __builtin_mul_overflow(a, b, out) || __builtin_mul_overflow(*out, d, out);
  };
  if (mul3(P, Q, E, &n)) return -1;
  if (T > 0 && (mul3(D, P, kh + T - 1, &c) || (c > n && (n = c, false)))) return -1;
  if (U > 0 && (mul3(D, Q, kw + U - 1, &c) || (c > n && (n = c, false)))) return -1;
  if (R > 0 && (mul3(U + W - 1, E, T + H - 1, &c) || (c > n && (n = c, false)))) return -1;
  if (__builtin_mul_overflow(n, static_cast<int64_t>(elemBytes), &n) || n > limit) return -1;
  n = static_cast<int64_t>(roundUp(static_cast<uint64_t>(n), 64)) + 32;
  if (sortArea) {
    if (mul3(kw, kh, kd, &s) || __builtin_mul_overflow(s, static_cast<int64_t>(elemBytes), &s) || s > limit)
      return -1;
    n += static_cast<int64_t>(roundUp(static_cast<uint64_t>(s), 64));
  }
  return n > limit ? -1 : n;
}

void runWorker(const uint8_t* src, intptr_t srcPlaneStep, intptr_t srcStep, uint8_t* dst, intptr_t dstPlaneStep,
               intptr_t dstStep, intptr_t W, intptr_t H, intptr_t D, int32_t border, const void* value,
               int32_t kw, int32_t kh, int32_t kd, const void* spec, uint8_t* buffer, const WorkerEntry& entry) {
  const int32_t flags = border & 0x30F0;
  const intptr_t n[3] = {W, H, D}, k[3] = {kw, kh, kd};
  Job job{src, srcPlaneStep, srcStep, dst, dstPlaneStep, dstStep, {}, (border & 0xF) == BorderRepl, value, spec,
          buffer, nullptr, &entry};
  bool allMem = true, small = false;
  for (int i = 0; i < 3; ++i) {
    const intptr_t after = (k[i] - 1) / 2, before = k[i] - 1 - after;
    job.axis[i] = {n[i], before, after, before == 0 || (flags & kNear[i]) != 0, after == 0 || (flags & kFar[i]) != 0};
    allMem = allMem && job.axis[i].nearMem && job.axis[i].farMem;
    small = small || n[i] <= k[i];
  }
  const Axis &ax = job.axis[0], &ay = job.axis[1], &az = job.axis[2];
  if (allMem) {
    job.block(spanOf(ax, 0, W), spanOf(ay, 0, H), spanOf(az, 0, D));
    return;
  }
  uintptr_t work = (reinterpret_cast<uintptr_t>(buffer) + 31) & ~static_cast<uintptr_t>(31);
  if (entry.sortArea)
    work += roundUp(static_cast<uint64_t>(kw) * static_cast<uint64_t>(kh) * static_cast<uint64_t>(kd) *
                        static_cast<uint64_t>(entry.elemBytes),
                    64);
  job.work = reinterpret_cast<uint8_t*>(work);
  if (small) {
    job.block(spanOf(ax, 0, W), spanOf(ay, 0, H), spanOf(az, 0, D));
    return;
  }
  // Slabs: the planes in front and behind over the whole x-y extent, then the rows above and below over
  // the planes left, then the columns left and right over the rows left, then the inner block. Each axis
  // is longer than its kernel here, so the slabs do not overlap.
  intptr_t z0 = 0, z1 = D, y0 = 0, y1 = H, x0 = 0, x1 = W;
  if (!az.nearMem) {
    job.block(spanOf(ax, 0, W), spanOf(ay, 0, H), spanOf(az, 0, az.before));
    z0 = az.before;
  }
  if (!az.farMem) {
    job.block(spanOf(ax, 0, W), spanOf(ay, 0, H), spanOf(az, D - az.after, az.after));
    z1 = D - az.after;
  }
  const Span zs = spanOf(az, z0, z1 - z0);
  if (!ay.nearMem) {
    job.block(spanOf(ax, 0, W), spanOf(ay, 0, ay.before), zs);
    y0 = ay.before;
  }
  if (!ay.farMem) {
    job.block(spanOf(ax, 0, W), spanOf(ay, H - ay.after, ay.after), zs);
    y1 = H - ay.after;
  }
  const Span ys = spanOf(ay, y0, y1 - y0);
  if (!ax.nearMem) {
    job.block(spanOf(ax, 0, ax.before), ys, zs);
    x0 = ax.before;
  }
  if (!ax.farMem) {
    job.block(spanOf(ax, W - ax.after, ax.after), ys, zs);
    x1 = W - ax.after;
  }
  job.block(spanOf(ax, x0, x1 - x0), ys, zs);
}

}  // namespace volume
}  // namespace image
WYQ_NS_END
