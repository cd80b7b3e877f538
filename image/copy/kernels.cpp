// The 2-D byte copies and pixel fills on the signal byte kernels, and the alpha-keeping rows.
#include <string.h>

#include "image/copy/copy.h"
#include "image/copy/maps.h"
#include "signal/movement/movement.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {

namespace {

// The byte kernels take counts of the address width; runs are cut into pieces of 2^30 bytes (a multiple
// of every pattern size), so a 64-bit count is honoured exactly on either word size.
constexpr uint64_t kPiece = uint64_t{1} << 30;

template <int E>
void fillThree(const void* pixel, void* dst, uint64_t pixels, bool nt) {
  using M = maps::SetC3<E>;
  const Pattern16<M> pat(pixel);
  const uint8_t* in[1] = {pat.b};
  permuteRow<M, true>(in, static_cast<uint8_t*>(dst), nullptr, static_cast<size_t>(pixels), nt);
  if (nt) simd::streamFence();
}

template <int E>
void rowAC4(const void* src, void* dst, uint64_t pixels) {
  const uint8_t* in[1] = {static_cast<const uint8_t*>(src)};
  permuteRow<maps::AC4<E>>(in, static_cast<uint8_t*>(dst), nullptr, static_cast<size_t>(pixels), false);
}

template <int E>
void rowSetAC4(const void* value3, void* dst, uint64_t pixels) {
  using M = maps::SetAC4<E>;
  uint8_t pixel[4 * E] = {};
  memcpy(pixel, value3, 3 * E);
  const Pattern16<M> pat(pixel);
  const uint8_t* in[1] = {pat.b};
  permuteRow<M>(in, static_cast<uint8_t*>(dst), nullptr, static_cast<size_t>(pixels), false);
}

}  // namespace

void copyRun(const void* src, void* dst, uint64_t bytes, size_t streamAbove) {
  const auto* s = static_cast<const uint8_t*>(src);
  auto* d = static_cast<uint8_t*>(dst);
  while (bytes > kPiece) {
    copyBytes(s, d, static_cast<size_t>(kPiece), streamAbove);
    s += kPiece;
    d += kPiece;
    bytes -= kPiece;
  }
  if (bytes) copyBytes(s, d, static_cast<size_t>(bytes), streamAbove);
}

void fillRun(const void* pixel, int pixelBytes, void* dst, uint64_t pixels, bool nt) {
  if (pixelBytes == 3 || pixelBytes == 6 || pixelBytes == 12) {
    // No power-of-two period: the pattern map, 48 bytes (three registers) a block.
    const uint64_t piece = kPiece / 16;  // at most 2^30 bytes of 12-byte pixels
    while (pixels) {
      const uint64_t n = pixels < piece ? pixels : piece;
      if (pixelBytes == 3) fillThree<1>(pixel, dst, n, nt);
      else if (pixelBytes == 6) fillThree<2>(pixel, dst, n, nt);
      else fillThree<4>(pixel, dst, n, nt);
      dst = advance(static_cast<uint8_t*>(dst), static_cast<intptr_t>(n * static_cast<uint64_t>(pixelBytes)));
      pixels -= n;
    }
    return;
  }
  unsigned char b[16];
  for (int k = 0; k < 16; ++k) b[k] = static_cast<const unsigned char*>(pixel)[k % pixelBytes];
  Wyq64u lo, hi;
  memcpy(&lo, b, 8);
  memcpy(&hi, b + 8, 8);
  const size_t streamAbove = nt ? 0 : kNoStreaming;
  uint64_t bytes = pixels * static_cast<uint64_t>(pixelBytes);
  auto* d = static_cast<uint8_t*>(dst);
  while (bytes > kPiece) {
    fillPattern(lo, hi, pixelBytes, d, static_cast<size_t>(kPiece), streamAbove);
    d += kPiece;
    bytes -= kPiece;
  }
  if (bytes) fillPattern(lo, hi, pixelBytes, d, static_cast<size_t>(bytes), streamAbove);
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
  if (height > 1 && contiguous(rowBytes, dstStep) && runFits(rowBytes, height)) {
    fillRun(pixel, pixelBytes, dst, width * height, nt);
    return;
  }
  auto* d = static_cast<uint8_t*>(dst);
  for (uint64_t y = 0; y < height; ++y) {
    fillRun(pixel, pixelBytes, d, width, nt);
    d = advance(d, dstStep);
  }
}

void copyRowAC4(const void* src, void* dst, uint64_t pixels, int elemBytes) {
  if (elemBytes == 1) rowAC4<1>(src, dst, pixels);
  else if (elemBytes == 2) rowAC4<2>(src, dst, pixels);
  else rowAC4<4>(src, dst, pixels);
}

void fillRowAC4(const void* value3, void* dst, uint64_t pixels, int elemBytes) {
  if (elemBytes == 1) rowSetAC4<1>(value3, dst, pixels);
  else if (elemBytes == 2) rowSetAC4<2>(value3, dst, pixels);
  else rowSetAC4<4>(value3, dst, pixels);
}

void storeFence() { simd::streamFence(); }

}  // namespace image
WYQ_NS_END
