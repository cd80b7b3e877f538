// The double 8-point modules of the engine's wide layout (x86-64 AVX2 build) four a pass over modules
// whose first inputs are neighbours, in a source of their own so that the written modules keep their
// placement.
#include <string.h>

#include "signal/transform/dft/ordered_ops.h"
#include "signal/transform/dft/pfa_complex.h"
#include "signal/transform/dft/prime_core.h"
#include "signal/transform/dft/prime_modules.h"

WYQ_NS_BEGIN
namespace dft {
namespace pfa {

#if WYQ_DFT_WIDE_TABLES
namespace {

using V4 = D4;


// Modules j of blocks i, i + D, i + 2 D, i + 3 D, whose inputs k are the four neighbouring values from
// e = offs[i] + j stride + k sl on: two 32-byte loads an input, parted by one in-lane selection each, so
// that lanes 0 .. 3 hold the modules of values e, e + 2, e + 1, e + 3. Each lane runs the operations of
// the written module's lanes (Scheme8 with its rotations by -i or +i folded into sums and differences of
// parts, as that module's compiled passes form them), each sum in their operand order: x3 + x7 but
// x7.re + x3.re, b3 + b1 for b1 + b3, the rest as written there. Its results go to its module's two quad
// blocks as the written module stores them.
template <bool Inv>
__attribute__((always_inline)) inline void quad(const double* src, ptrdiff_t e, ptrdiff_t sl, double* const* o) {
  V4 xr[8], xi[8];
#pragma GCC unroll 8
  for (int k = 0; k < 8; ++k) {
    const double* p = src + 2 * (e + k * sl);
    const V4 lo = loadD4(p), hi = loadD4(p + 4);
    xr[k] = __builtin_shufflevector(lo, hi, 0, 4, 2, 6);
    xi[k] = __builtin_shufflevector(lo, hi, 1, 5, 3, 7);
  }
  V4 ar[4], ai[4], br[4], bi[4];
#pragma GCC unroll 4
  for (int j = 0; j < 4; ++j) {
    ar[j] = j == 3 ? addFirst(xr[7], xr[3]) : addFirst(xr[j], xr[j + 4]);
    ai[j] = addFirst(xi[j], xi[j + 4]);
    br[j] = xr[j] - xr[j + 4];
    bi[j] = xi[j] - xi[j + 4];
  }
  const V4 e0r = addFirst(ar[0], ar[2]), e0i = addFirst(ai[0], ai[2]), e1r = ar[0] - ar[2], e1i = ai[0] - ai[2];
  const V4 f0r = addFirst(ar[1], ar[3]), f0i = addFirst(ai[1], ai[3]), f1r = ar[1] - ar[3], f1i = ai[1] - ai[3];
  V4 yr[8], yi[8];
  yr[0] = addFirst(e0r, f0r), yi[0] = addFirst(e0i, f0i);
  yr[4] = e0r - f0r, yi[4] = e0i - f0i;
  // y2 = e1 - i f1, y6 = e1 + i f1 forward (the inverse exchanges them); p = b0 - i b2, q = b0 + i b2
  // likewise; with s = b1 + b3 and u = b1 - b3, r1 = h (u - i s), r3 = h (u + i s) likewise.
  const V4 er = addFirst(e1r, f1i), ei = addFirst(e1i, f1r), dr = e1r - f1i, di = e1i - f1r;
  yr[Inv ? 6 : 2] = er, yi[Inv ? 6 : 2] = di;
  yr[Inv ? 2 : 6] = dr, yi[Inv ? 2 : 6] = ei;
  const V4 pr = addFirst(br[0], bi[2]), pi = addFirst(bi[0], br[2]), mr = br[0] - bi[2], mi = bi[0] - br[2];
  const V4 Pr = Inv ? mr : pr, Pi = Inv ? pi : mi, Qr = Inv ? pr : mr, Qi = Inv ? mi : pi;
  const V4 ur = br[1] - br[3], ui = bi[1] - bi[3], sr = addFirst(br[3], br[1]), si = addFirst(bi[3], bi[1]);
  constexpr double h = core::Scheme8<double, Inv, false>::h;
  const V4 hv = {h, h, h, h};
  const V4 tr = addFirst(ur, si), ti = addFirst(ui, sr), vr = ur - si, vi = ui - sr;
  const V4 r1r = (Inv ? vr : tr) * hv, r1i = (Inv ? ti : vi) * hv, r3r = (Inv ? tr : vr) * hv, r3i = (Inv ? vi : ti) * hv;
  yr[1] = addFirst(Pr, r1r), yi[1] = addFirst(Pi, r1i);
  yr[5] = Pr - r1r, yi[5] = Pi - r1i;
  yr[3] = Qr - r3r, yi[3] = Qi - r3i;
  yr[7] = addFirst(Qr, r3r), yi[7] = addFirst(Qi, r3i);
#pragma GCC unroll 4
  for (int m = 0; m < 8; m += 2) {
    const ptrdiff_t at = core::reIdx<4>(m);
    core::putHalves4(o, at, at + 4, yr[m], yr[m + 1], yi[m], yi[m + 1]);
  }
}

template <bool Inv>
void run(const double* src, int32_t stride, double* dst, int32_t cnt, int32_t nBlocks, const int32_t* offs) {
  if (cnt < 1 || nBlocks < 1) return;
  const ptrdiff_t sl = ptrdiff_t{stride} * cnt;
  // D: the block whose modules start one value after block 0's.
  int32_t D = 1;
  while (D < nBlocks && offs[D] != offs[0] + 1) ++D;
  int32_t base = 0;
  for (; D < nBlocks && base + 4 * D <= nBlocks; base += 4 * D) {
    bool runs = true;
    for (int32_t i = base; i < base + D && runs; ++i)
      for (int32_t k = 1; k < 4; ++k) runs = runs && offs[i + k * D] == offs[i] + k;
    if (!runs) break;
    for (int32_t i = base; i < base + D; ++i)
      for (int32_t j = 0; j < cnt; ++j) {
        // Lanes 0 .. 3: blocks i, i + 2 D, i + D, i + 3 D.
        double* const o[4] = {dst + 16 * (ptrdiff_t{i} * cnt + j), dst + 16 * (ptrdiff_t{i + 2 * D} * cnt + j),
                              dst + 16 * (ptrdiff_t{i + D} * cnt + j), dst + 16 * (ptrdiff_t{i + 3 * D} * cnt + j)};
        quad<Inv>(src, offs[i] + ptrdiff_t{j} * stride, sl, o);
      }
  }
  // The other blocks as the written module takes them (its lanes too run each module's own operations).
  if (base < nBlocks)
    dftModulesWide(8, Inv, src, stride, dst + 16 * ptrdiff_t{base} * cnt, cnt, nBlocks - base, offs + base);
}

}  // namespace

void adjacentModules8(bool inv, const double* src, int32_t stride, double* dst, int32_t cnt, int32_t nBlocks,
                      const int32_t* offs) {
  if (inv) run<true>(src, stride, dst, cnt, nBlocks, offs);
  else run<false>(src, stride, dst, cnt, nBlocks, offs);
}
#endif

}  // namespace pfa
}  // namespace dft
WYQ_NS_END
