// The 2-D byte copies and pixel fills on the signal byte kernels, and the alpha-keeping rows.
#include <string.h>

#include "image/copy/copy.h"
#include "image/copy/maps.h"
#include "image/geometry/geometry.h"
#include "signal/movement/movement.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {

namespace {

// n bytes of a pattern whose period (3, 6 or 12 bytes) divides three registers: the first register
// unaligned, then from the next register boundary blocks of three aligned registers in the phase of that
// boundary (the same for every block), single registers, and one last register ending at the end.
void fillThreeRegisters(const uint8_t* pattern, int period, uint8_t* d, size_t n, bool nt) {
  using V = simd::VU8;
  constexpr size_t W = sizeof(V);
  if (n < W) {
    memcpy(d, pattern, n);
    return;
  }
  simd::store(d, simd::load<V>(pattern));
  size_t i = W - (reinterpret_cast<uintptr_t>(d) & (W - 1));
  const uint8_t* p = pattern + i % static_cast<size_t>(period);  // the phase at d + i, i + 3W, ...
  const V a = simd::load<V>(p), b = simd::load<V>(p + W), c = simd::load<V>(p + 2 * W);
  if (nt) {
    for (; i + 3 * W <= n; i += 3 * W) {
      simd::streamStore(d + i, a);
      simd::streamStore(d + i + W, b);
      simd::streamStore(d + i + 2 * W, c);
    }
    simd::streamFence();
  } else {
    for (; i + 3 * W <= n; i += 3 * W) {
      simd::store(d + i, a);
      simd::store(d + i + W, b);
      simd::store(d + i + 2 * W, c);
    }
  }
  if (i + W <= n) simd::store(d + i, a);
  if (i + 2 * W <= n) simd::store(d + i + W, b);
  simd::store(d + n - W, simd::load<V>(pattern + (n - W) % static_cast<size_t>(period)));
}

template <int E>
void rowAC4(const void* src, void* dst, uint64_t pixels) {
  const uint8_t* in[1] = {static_cast<const uint8_t*>(src)};
  permuteRow<maps::AC4<E>>(in, static_cast<uint8_t*>(dst), nullptr, static_cast<size_t>(pixels), false);
}

template <int E>
void rowSetAC4(const uint8_t* pattern, void* dst, uint64_t pixels) {
  const uint8_t* in[1] = {pattern};
  permuteRow<maps::SetAC4<E>>(in, static_cast<uint8_t*>(dst), nullptr, static_cast<size_t>(pixels), false);
}

// The first `bytes` bytes of the pixel of n bytes repeated (a byte loop: calls with a short fill pay for
// no more than they use).
void repeat(uint8_t* out, size_t bytes, const void* pixel, int n) {
  const auto* px = static_cast<const uint8_t*>(pixel);
  for (size_t k = 0, j = 0; k < bytes; ++k) {
    out[k] = px[j];
    if (++j == static_cast<size_t>(n)) j = 0;
  }
}

}  // namespace

void copyRunInPieces(const void* src, void* dst, uint64_t bytes, size_t streamAbove) {
  const auto* s = static_cast<const uint8_t*>(src);
  auto* d = static_cast<uint8_t*>(dst);
  while (bytes > kPiece) {
    copyBytes(s, d, static_cast<size_t>(kPiece), streamAbove);
    s += kPiece;
    d += kPiece;
    bytes -= kPiece;
  }
  copyBytes(s, d, static_cast<size_t>(bytes), streamAbove);
}

PixelFill::PixelFill(const void* pixel, int pixelBytes, bool blocks) : pixelBytes_(pixelBytes) {
  if (pixelBytes == 3 || pixelBytes == 6 || pixelBytes == 12) {
    // No power-of-two period: blocks of three registers, read from up to 11 bytes into the pattern.
    kind_ = kThree;
    repeat(pattern_, 128, pixel, pixelBytes);
    return;
  }
  repeat(pattern_, blocks ? 64 : 16, pixel, pixelBytes);
  memcpy(&lo_, pattern_, 8);
  memcpy(&hi_, pattern_ + 8, 8);
}

PixelFill PixelFill::alphaKept(const void* value3, int elemBytes) {
  PixelFill f;
  f.kind_ = kAlpha;
  f.elemBytes_ = elemBytes;
  f.pixelBytes_ = 4 * elemBytes;
  uint8_t pixel[16] = {};
  memcpy(pixel, value3, 3 * static_cast<size_t>(elemBytes));
  repeat(f.pattern_, 16 * static_cast<size_t>(f.pixelBytes_), pixel, f.pixelBytes_);
  return f;
}

void PixelFill::run(void* dst, uint64_t pixels, bool nt) const {
  if (pixels == 0) return;
  if (kind_ == kAlpha) {
    if (elemBytes_ == 1) rowSetAC4<1>(pattern_, dst, pixels);
    else if (elemBytes_ == 2) rowSetAC4<2>(pattern_, dst, pixels);
    else rowSetAC4<4>(pattern_, dst, pixels);
    return;
  }
  if (kind_ == kThree) {
    // Pieces of 2^30 bytes minus a little, a multiple of the period.
    const uint64_t piece = kPiece - kPiece % 12;
    uint64_t bytes = pixels * static_cast<uint64_t>(pixelBytes_);
    auto* d = static_cast<uint8_t*>(dst);
    while (bytes) {
      const uint64_t n = bytes < piece ? bytes : piece;
      fillThreeRegisters(pattern_, pixelBytes_, d, static_cast<size_t>(n), nt);
      d += n;
      bytes -= n;
    }
    return;
  }
  const size_t streamAbove = nt ? 0 : kNoStreaming;
  uint64_t bytes = pixels * static_cast<uint64_t>(pixelBytes_);
  auto* d = static_cast<uint8_t*>(dst);
  while (bytes > kPiece) {
    fillPattern(lo_, hi_, pixelBytes_, d, static_cast<size_t>(kPiece), streamAbove);
    d += kPiece;
    bytes -= kPiece;
  }
  fillPattern(lo_, hi_, pixelBytes_, d, static_cast<size_t>(bytes), streamAbove);
}

void copy2D(const void* src, intptr_t srcStep, void* dst, intptr_t dstStep, uint64_t rowBytes, uint64_t height,
            Stream mode) {
  const bool merge = height > 1 && contiguous(rowBytes, srcStep) && contiguous(rowBytes, dstStep) &&
                     runFits(rowBytes, height);
  // The bytes moved saturate rather than wrap, so that an oversized region never looks small.
  const uint64_t total = rowBytes > UINT64_MAX / height ? UINT64_MAX : rowBytes * height;
  const bool nt = streams(mode, kCopyRule, total, merge ? total : rowBytes);
  const size_t streamAbove = nt ? 0 : kNoStreaming;
  if (merge) {
    copyRun(src, dst, total, streamAbove);
    return;
  }
  const auto* s = static_cast<const uint8_t*>(src);
  auto* d = static_cast<uint8_t*>(dst);
  // Short rows of images that share no byte copy inline: a call into the byte copy per row costs more
  // than the row itself. (Images that meet keep the byte copy's order of loads and stores.)
  if (!nt && rowBytes <= 256 && apart(s, srcStep, rowBytes, d, dstStep, rowBytes, height)) {
    for (uint64_t y = 0; y < height; ++y, s = advance(s, srcStep), d = advance(d, dstStep))
      geometry::copyShort(s, d, rowBytes);
    return;
  }
  for (uint64_t y = 0; y < height; ++y) {
    copyRun(s, d, rowBytes, streamAbove);
    s = advance(s, srcStep);
    d = advance(d, dstStep);
  }
}

void copyManaged2D(const void* src, intptr_t srcStep, void* dst, intptr_t dstStep, uint64_t rowBytes,
                   uint64_t height, bool stream) {
  copy2D(src, srcStep, dst, dstStep, rowBytes, height, stream ? Stream::Always : Stream::Never);
}

void fill2D(const void* pixel, int pixelBytes, void* dst, intptr_t dstStep, uint64_t width, uint64_t height,
            Stream mode) {
  const uint64_t rowBytes = width * static_cast<uint64_t>(pixelBytes);
  const uint64_t total = rowBytes > UINT64_MAX / height ? UINT64_MAX : rowBytes * height;
  const bool nt = streams(mode, kFillRule, total, rowBytes);
  const PixelFill fill(pixel, pixelBytes);
  if (height > 1 && contiguous(rowBytes, dstStep) && runFits(rowBytes, height)) {
    fill.run(dst, width * height, nt);
    return;
  }
  auto* d = static_cast<uint8_t*>(dst);
  for (uint64_t y = 0; y < height; ++y) {
    fill.run(d, width, nt);
    d = advance(d, dstStep);
  }
}

void copyRowAC4(const void* src, void* dst, uint64_t pixels, int elemBytes) {
  if (elemBytes == 1) rowAC4<1>(src, dst, pixels);
  else if (elemBytes == 2) rowAC4<2>(src, dst, pixels);
  else rowAC4<4>(src, dst, pixels);
}

void storeFence() { simd::streamFence(); }

}  // namespace image
WYQ_NS_END
