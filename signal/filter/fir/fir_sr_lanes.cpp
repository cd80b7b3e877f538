// Direct FIR sums of doubles with the outputs strided across the lanes of a register.
//
// The direct kernel (direct_sum.h) holds consecutive outputs in a register, so every tap loads a register of
// samples at another offset: one load for each product, most of them unaligned and many across a cache
// line, and the loads rather than the arithmetic bound it. Here a block of W S outputs (W lanes, S up to
// 256 / W) is laid out so that lane l of register r is output f + l S + r. Register r then needs, at tap j,
// the samples x[f + l S + r + j] of its W lanes: entry r + j of the block's transposed window
// T[k] = (x[f + l S + k])_l. Consecutive registers at one tap take consecutive entries, so G registers walk
// the window together and each tap loads one new entry (and its tap) for G products.
//
// Each lane repeats the operations of the scalar sum of its output: the first product, then each further
// product added in order of j. Where no NaN enters, these bits do not depend on which operand an
// instruction takes first; where a tap or sample is a NaN the caller keeps the direct kernel, whose
// compiled operand order decides which payload survives where two NaNs meet.
//
// The window is built for chunks of at most kChunk taps (the last S - 1 entries of one chunk are the first
// of the next) and the sums wait in a scratch row between chunks: stored and reloaded, unchanged.
#include <string.h>

#include <utility>

#include <xmmintrin.h>

#include "signal/filter/fir/fir_sr.h"

// The x86-64 builds that ship the signal library (AVX2 and SSSE3) scan for NaNs four registers at a time;
// the others keep the one-mask scan.
#if defined(__x86_64__) && (defined(__AVX2__) || !defined(__SSE4_1__))
#define WYQ_FIR_LANES_SCAN4 1
#else
#define WYQ_FIR_LANES_SCAN4 0
#endif
// The same builds read the window's rows in place where they can and split a block's rows into groups of
// seven and six; the others copy every row and end on a short group.
#define WYQ_FIR_LANES_SPLIT7 WYQ_FIR_LANES_SCAN4
// The AVX2 build walks eight sums a group, half of them taking their window entries as memory operands;
// the SSSE3 build ten sums, six of them so.
#if defined(__x86_64__) && defined(__AVX2__)
#define WYQ_FIR_LANES_MEM8 1
#define WYQ_FIR_LANES_MEM10 0
#elif defined(__x86_64__) && !defined(__SSE4_1__)
#define WYQ_FIR_LANES_MEM8 0
#define WYQ_FIR_LANES_MEM10 1
#else
#define WYQ_FIR_LANES_MEM8 0
#define WYQ_FIR_LANES_MEM10 0
#endif

WYQ_NS_BEGIN
namespace fir {
namespace {

using V = simd::Vec<double, simd::kFloatBytes>;
constexpr int kW = simd::Lanes<V>::kN;
// Registers walking the window together: G sums hide the additions' latency, and G sums, G window
// entries and a tap fit the sixteen registers.
constexpr int kG = 6;
constexpr int kMaxS = 256 / kW;
constexpr int kChunk = 1 + 32 * kG;  // a chunk's first tap, then whole turns of the walk
constexpr int kWin = kMaxS + kChunk + 2 * kG;  // window entries, with room for the walk's last loads

// W rows of W doubles to W registers of one lane each: out[k] lane l = row l element k.
WYQ_SIMD_INLINE void transpose(const V (&in)[kW], V (&out)[kW]) {
  using M = typename simd::Lanes<V>::Mask;
#if defined(__AVX__)
  const V t0 = __builtin_shuffle(in[0], in[1], M{0, 4, 2, 6}), t1 = __builtin_shuffle(in[0], in[1], M{1, 5, 3, 7});
  const V t2 = __builtin_shuffle(in[2], in[3], M{0, 4, 2, 6}), t3 = __builtin_shuffle(in[2], in[3], M{1, 5, 3, 7});
  out[0] = __builtin_shuffle(t0, t2, M{0, 1, 4, 5});
  out[1] = __builtin_shuffle(t1, t3, M{0, 1, 4, 5});
  out[2] = __builtin_shuffle(t0, t2, M{2, 3, 6, 7});
  out[3] = __builtin_shuffle(t1, t3, M{2, 3, 6, 7});
#else
  out[0] = __builtin_shuffle(in[0], in[1], M{0, 2});
  out[1] = __builtin_shuffle(in[0], in[1], M{1, 3});
#endif
}

// The logical sequence x: da elements of a (zeros where a is null), then nb of b, then zeros.
struct Seq {
  const double* a; int64_t da; const double* b; int64_t nb;
  // m elements from q: a pointer into a or b where they lie in one of them, else a copy in rowBuf.
  const double* row(int64_t q, int64_t m, double* rowBuf) const {
    if (q >= da && q + m <= da + nb) return b + (q - da);
    if (q + m <= da && a) return a + q;
    // The part in a, the part in b, zeros past the end.
    const int64_t inA = q < da ? (q + m < da ? m : da - q) : 0;
    const int64_t bFrom = q + inA - da, inB = bFrom < nb ? (bFrom + m - inA < nb ? m - inA : nb - bFrom) : 0;
    if (inA > 0) {
      if (a) memcpy(rowBuf, a + q, static_cast<size_t>(inA) * sizeof(double));
      else memset(rowBuf, 0, static_cast<size_t>(inA) * sizeof(double));
    }
    if (inB > 0) memcpy(rowBuf + inA, b + bFrom, static_cast<size_t>(inB) * sizeof(double));
    for (int64_t i = inA + (inB > 0 ? inB : 0); i < m; ++i) rowBuf[i] = 0.0;
    return rowBuf;
  }
};

#if WYQ_FIR_LANES_SPLIT7
// m entries to T from W rows of m elements: T[k] lane l = rows[l][k].
void transposeRows(const double* const (&rows)[kW], int64_t m, V* T) {
  int64_t k = 0;
  for (; k + kW <= m; k += kW) {
    V in[kW], out[kW];
    for (int l = 0; l < kW; ++l) in[l] = simd::load<V>(rows[l] + k);
    transpose(in, out);
    for (int l = 0; l < kW; ++l) T[k + l] = out[l];
  }
  for (; k < m; ++k)
    for (int l = 0; l < kW; ++l) T[k][l] = rows[l][k];
}
#endif

// Window entries [k0, k1) of the block at f with S outputs a lane, for taps from j0.
void buildWindow(const Seq& x, int64_t f, int64_t S, int64_t j0, int64_t k0, int64_t k1, V* T, double* rowBuf) {
#if WYQ_FIR_LANES_SPLIT7
  int64_t m = k1 - k0;
  // Runs of entries over which every row lies in a or in b are read in place; what is left (a row in the
  // zeros of a null a or past the end of b) goes through the copies below.
  for (;;) {
    const double* rows[kW];
    int64_t run = m;
    for (int l = 0; l < kW && run > 0; ++l) {
      const int64_t q = f + l * S + j0 + k0;
      if (q < x.da && x.a) {
        rows[l] = x.a + q;
        run = x.da - q < run ? x.da - q : run;
      } else if (q >= x.da && q < x.da + x.nb) {
        rows[l] = x.b + (q - x.da);
        run = x.da + x.nb - q < run ? x.da + x.nb - q : run;
      } else {
        run = 0;
      }
    }
    if (run <= 0) break;
    transposeRows(rows, run, T + k0);
    k0 += run;
    m -= run;
  }
  if (m <= 0) return;
  const double* rows[kW];
  for (int l = 0; l < kW; ++l) rows[l] = x.row(f + l * S + j0 + k0, m, rowBuf + l * (kMaxS + kChunk));
  transposeRows(rows, m, T + k0);
#else
  const int64_t m = k1 - k0;
  const double* rows[kW];
  for (int l = 0; l < kW; ++l) rows[l] = x.row(f + l * S + j0 + k0, m, rowBuf + l * (kMaxS + kChunk));
  int64_t k = 0;
  for (; k + kW <= m; k += kW) {
    V in[kW], out[kW];
    for (int l = 0; l < kW; ++l) in[l] = simd::load<V>(rows[l] + k);
    transpose(in, out);
    for (int l = 0; l < kW; ++l) T[k0 + k + l] = out[l];
  }
  for (; k < m; ++k)
    for (int l = 0; l < kW; ++l) T[k0 + k][l] = rows[l][k];
#endif
}

WYQ_SIMD_INLINE void pin(V& x) { __asm__ volatile("" : "+x"(x)); }

// One tap of G sums on window entries held in slots: sum g takes slot (U + g) mod G.
template <int G, int U, size_t... g>
WYQ_SIMD_INLINE void tapFromSlots(V (&acc)[G], const V (&slot)[G], V t, std::index_sequence<g...>) {
  ((acc[g] = acc[g] + t * slot[(U + g) % G]), ...);
  // The tap's sums are written before the next tap is read (volatile statements keep their order), so
  // that the products of later taps are not formed ahead and held in registers.
  (pin(acc[g]), ...);
}
// G taps from tap j: after tap j + u, slot u takes entry j + u + G.
// Each tap is taken in its turn (the empty volatile statement): taps loaded ahead of their use would
// crowd the sums out of the registers.
WYQ_SIMD_INLINE V tapAt(const double* p) {
  V t = simd::splat<V>(*p);
  __asm__ volatile("" : "+x"(t));
  return t;
}
template <int G, size_t... u>
WYQ_SIMD_INLINE void taps(V (&acc)[G], V (&slot)[G], const V* w, const double* tb, ptrdiff_t ts, int64_t j,
                          std::index_sequence<u...>) {
  ((tapFromSlots<G, u>(acc, slot, tapAt(tb + (j + u) * ts), std::make_index_sequence<G>{}), slot[u] = w[j + u + G]),
   ...);
}

// Registers r0 .. r0 + G - 1 over the chunk's c taps (tap j of the chunk is tb[j ts]); w is the chunk's
// window; the sums start from the chunk's first product (first chunk) or from sums.
template <int G>
WYQ_SIMD_INLINE void group(const V* win, V* sums, int64_t r0, const double* tb, ptrdiff_t ts, int64_t c, bool first) {
  const V* w = win + r0;
  V acc[G];
  {
    const V t = simd::splat<V>(tb[0]);
#pragma GCC unroll 8
    for (int g = 0; g < G; ++g) acc[g] = first ? t * w[g] : sums[r0 + g] + t * w[g];
  }
  // The walk from tap 1, then the last taps each sum its own load.
  const V* w1 = w + 1;
  const double* t1 = tb + ts;
  const int64_t m = c - 1;
  int64_t j = 0;
  if (m >= G) {
    V slot[G];
#pragma GCC unroll 8
    for (int g = 0; g < G; ++g) slot[g] = w1[g];
    for (; j + G <= m; j += G) taps<G>(acc, slot, w1, t1, ts, j, std::make_index_sequence<G>{});
  }
  for (; j < m; ++j) {
    const V t = simd::splat<V>(t1[j * ts]);
#pragma GCC unroll 8
    for (int g = 0; g < G; ++g) acc[g] = acc[g] + t * w1[j + g];
  }
#pragma GCC unroll 8
  for (int g = 0; g < G; ++g) sums[r0 + g] = acc[g];
}

template <int G>
void groupOf(const V* win, V* sums, int64_t r0, const double* tb, ptrdiff_t ts, int64_t c, bool first) {
  group<G>(win, sums, r0, tb, ts, c, first);
}

#if WYQ_FIR_LANES_MEM8
// Eight sums a group. Seven or six sums (the groups below) leave the additions little slack: each sum's
// chain of 3-cycle additions must take one every 3.5 or 3 cycles to keep two products a cycle, and those
// walks ran 0.57-0.58 cycles a product. Eight chains have the slack, but eight window slots besides the
// sums do not fit the sixteen registers: sums 0-3 take their entries from four rotating slots, sums 4-7
// as the multiply's memory operand (per tap one broadcast, one slot load and four folded loads, within
// the two loads a cycle). The walk is one assembly loop, for its instruction order and registers are what
// make it run at about 0.50 cycles a product; compiled from the same sums, it ran at 0.56. Each product
// is still t * w, then added to its sum: the bits of the other forms.
constexpr int kGW = 8;
static_assert(kW == 4, "the walk's offsets are those of four lanes");

// Tap u of a turn of eight: slot registers s0-s3 for sums 0-3, entries u + 4 .. u + 7 of the walk's
// window from memory for sums 4-7, then slot u mod 4 takes entry u + 4.
#define WYQ_LANES_PR(s, a) "vmulpd %%ymm" #s ", %%ymm12, %%ymm13\n\tvaddpd %%ymm13, %%ymm" #a ", %%ymm" #a "\n\t"
#define WYQ_LANES_PM(e, a) "vmulpd 32*(" #e ")(%[w]), %%ymm12, %%ymm13\n\tvaddpd %%ymm13, %%ymm" #a ", %%ymm" #a "\n\t"
#define WYQ_LANES_TAP(u, s0, s1, s2, s3, sl)                                                             \
  "vbroadcastsd -32*" #u "(%[tp]), %%ymm12\n\t" WYQ_LANES_PR(s0, 0) WYQ_LANES_PR(s1, 1)                 \
      WYQ_LANES_PR(s2, 2) WYQ_LANES_PR(s3, 3) WYQ_LANES_PM(u + 4, 4) WYQ_LANES_PM(u + 5, 5)              \
          WYQ_LANES_PM(u + 6, 6) WYQ_LANES_PM(u + 7, 7) "vmovapd 32*(" #u " + 4)(%[w]), %%ymm" #sl "\n\t"

// turns > 0 turns of eight taps over the sums in acc: tap j at tp[-4 j] (the taps area's copies, the
// newest sample's tap first), window entries from w (sum g takes entry g + j at tap j). The taps' offsets
// are constants of the instructions: a pointer stepped from tap to tap ran the walk 9 % slower.
WYQ_SIMD_INLINE void walk(V (&acc)[kGW], const V* w, const double* tp, int64_t turns) {
  __asm__ volatile(
      "vmovapd 0(%[acc]), %%ymm0\n\tvmovapd 32(%[acc]), %%ymm1\n\t"
      "vmovapd 64(%[acc]), %%ymm2\n\tvmovapd 96(%[acc]), %%ymm3\n\t"
      "vmovapd 128(%[acc]), %%ymm4\n\tvmovapd 160(%[acc]), %%ymm5\n\t"
      "vmovapd 192(%[acc]), %%ymm6\n\tvmovapd 224(%[acc]), %%ymm7\n\t"
      "vmovapd 0(%[w]), %%ymm8\n\tvmovapd 32(%[w]), %%ymm9\n\t"
      "vmovapd 64(%[w]), %%ymm10\n\tvmovapd 96(%[w]), %%ymm11\n\t"
      "1:\n\t"
      WYQ_LANES_TAP(0, 8, 9, 10, 11, 8) WYQ_LANES_TAP(1, 9, 10, 11, 8, 9)
      WYQ_LANES_TAP(2, 10, 11, 8, 9, 10) WYQ_LANES_TAP(3, 11, 8, 9, 10, 11)
      WYQ_LANES_TAP(4, 8, 9, 10, 11, 8) WYQ_LANES_TAP(5, 9, 10, 11, 8, 9)
      WYQ_LANES_TAP(6, 10, 11, 8, 9, 10) WYQ_LANES_TAP(7, 11, 8, 9, 10, 11)
      "add $256, %[w]\n\t"
      "sub $256, %[tp]\n\t"
      "dec %[n]\n\t"
      "jnz 1b\n\t"
      "vmovapd %%ymm0, 0(%[acc])\n\tvmovapd %%ymm1, 32(%[acc])\n\t"
      "vmovapd %%ymm2, 64(%[acc])\n\tvmovapd %%ymm3, 96(%[acc])\n\t"
      "vmovapd %%ymm4, 128(%[acc])\n\tvmovapd %%ymm5, 160(%[acc])\n\t"
      "vmovapd %%ymm6, 192(%[acc])\n\tvmovapd %%ymm7, 224(%[acc])"
      : [w] "+r"(w), [tp] "+r"(tp), [n] "+r"(turns)
      : [acc] "r"(acc)
      : "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8", "xmm9", "xmm10", "xmm11",
        "xmm12", "xmm13", "cc", "memory");
}
#undef WYQ_LANES_TAP
#undef WYQ_LANES_PM
#undef WYQ_LANES_PR

#endif

#if WYQ_FIR_LANES_MEM10
// Ten sums a group, as the AVX2 build's eight (see there): with two lanes a register the multiply cannot
// write a third register, so a product goes through a scratch copy, and the sixteen registers hold ten
// sums, four rotating window slots, the tap and the scratch; sums 4-9 take their entries as the
// multiply's memory operand (per tap one tap load, one slot load and six folded loads). With the copies
// the walk is bound by its instructions (about three a product); sum 0 multiplies in the slot it uses
// last and sum 9 in the tap, which leaves 30 instructions a tap and ran 0.51 cycles a product, against
// 0.55 with every copy and 0.57 for the compiled seven sums. Each product is still t * w (no NaN enters
// this build's walk: the inputs are scanned), then added to its sum: the bits of the other forms.
constexpr int kGW = 10;
static_assert(kW == 2, "the walk's offsets are those of two lanes");

// Tap u of a turn of eight: slot registers s0-s3 for sums 0-3, entries u + 4 .. u + 9 of the walk's
// window from memory for sums 4-9, then slot u mod 4 takes entry u + 4.
#define WYQ_LANES_SR(s, a) "movapd %%xmm" #s ", %%xmm15\n\tmulpd %%xmm14, %%xmm15\n\taddpd %%xmm15, %%xmm" #a "\n\t"
#define WYQ_LANES_SM(e, a) "movapd %%xmm14, %%xmm15\n\tmulpd 16*(" #e ")(%[w]), %%xmm15\n\taddpd %%xmm15, %%xmm" #a "\n\t"
// Sum 0 takes the last use of its slot (slot u mod 4, reloaded at the tap's end) and sum 9 that of the
// tap, so their products need no copy.
#define WYQ_LANES_TAP(u, s0, s1, s2, s3, sl)                                                              \
  "movddup -16*" #u "(%[tp]), %%xmm14\n\t"                                                                 \
  "mulpd %%xmm14, %%xmm" #s0 "\n\taddpd %%xmm" #s0 ", %%xmm0\n\t" WYQ_LANES_SR(s1, 1) WYQ_LANES_SR(s2, 2)   \
      WYQ_LANES_SR(s3, 3) WYQ_LANES_SM(u + 4, 4) WYQ_LANES_SM(u + 5, 5) WYQ_LANES_SM(u + 6, 6)            \
          WYQ_LANES_SM(u + 7, 7) WYQ_LANES_SM(u + 8, 8)                                                    \
              "mulpd 16*(" #u " + 9)(%[w]), %%xmm14\n\taddpd %%xmm14, %%xmm9\n\t"                          \
              "movapd 16*(" #u " + 4)(%[w]), %%xmm" #sl "\n\t"

// turns > 0 turns of eight taps over the sums in acc: tap j at tp[-2 j], window entries from w (sum g
// takes entry g + j at tap j).
WYQ_SIMD_INLINE void walk(V (&acc)[kGW], const V* w, const double* tp, int64_t turns) {
  __asm__ volatile(
      "movapd 0(%[acc]), %%xmm0\n\tmovapd 16(%[acc]), %%xmm1\n\t"
      "movapd 32(%[acc]), %%xmm2\n\tmovapd 48(%[acc]), %%xmm3\n\t"
      "movapd 64(%[acc]), %%xmm4\n\tmovapd 80(%[acc]), %%xmm5\n\t"
      "movapd 96(%[acc]), %%xmm6\n\tmovapd 112(%[acc]), %%xmm7\n\t"
      "movapd 128(%[acc]), %%xmm8\n\tmovapd 144(%[acc]), %%xmm9\n\t"
      "movapd 0(%[w]), %%xmm10\n\tmovapd 16(%[w]), %%xmm11\n\t"
      "movapd 32(%[w]), %%xmm12\n\tmovapd 48(%[w]), %%xmm13\n\t"
      "1:\n\t"
      WYQ_LANES_TAP(0, 10, 11, 12, 13, 10) WYQ_LANES_TAP(1, 11, 12, 13, 10, 11)
      WYQ_LANES_TAP(2, 12, 13, 10, 11, 12) WYQ_LANES_TAP(3, 13, 10, 11, 12, 13)
      WYQ_LANES_TAP(4, 10, 11, 12, 13, 10) WYQ_LANES_TAP(5, 11, 12, 13, 10, 11)
      WYQ_LANES_TAP(6, 12, 13, 10, 11, 12) WYQ_LANES_TAP(7, 13, 10, 11, 12, 13)
      "add $128, %[w]\n\t"
      "sub $128, %[tp]\n\t"
      "dec %[n]\n\t"
      "jnz 1b\n\t"
      "movapd %%xmm0, 0(%[acc])\n\tmovapd %%xmm1, 16(%[acc])\n\t"
      "movapd %%xmm2, 32(%[acc])\n\tmovapd %%xmm3, 48(%[acc])\n\t"
      "movapd %%xmm4, 64(%[acc])\n\tmovapd %%xmm5, 80(%[acc])\n\t"
      "movapd %%xmm6, 96(%[acc])\n\tmovapd %%xmm7, 112(%[acc])\n\t"
      "movapd %%xmm8, 128(%[acc])\n\tmovapd %%xmm9, 144(%[acc])"
      : [w] "+r"(w), [tp] "+r"(tp), [n] "+r"(turns)
      : [acc] "r"(acc)
      : "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8", "xmm9", "xmm10", "xmm11",
        "xmm12", "xmm13", "xmm14", "xmm15", "cc", "memory");
}
#undef WYQ_LANES_TAP
#undef WYQ_LANES_SM
#undef WYQ_LANES_SR

#endif

#if WYQ_FIR_LANES_MEM8 || WYQ_FIR_LANES_MEM10
// Registers r0 .. r0 + kGW - 1 over the chunk's c taps, as group<kGW>; ts = -kW. The first chunk's sums
// start from -0, which every first product that is not a NaN leaves unchanged when added to it (in the
// AVX2 build outputs that hold a NaN are the direct kernel's; the SSSE3 build scans its inputs), so the
// walk takes every tap. Not when rounding toward -infinity, where -0 + +0 is -0: the caller's test.
void groupWalk(const V* win, V* sums, int64_t r0, const double* tb, int64_t c, bool first) {
  const V* w = win + r0;
  alignas(sizeof(V)) V acc[kGW];
#pragma GCC unroll 10
  for (int g = 0; g < kGW; ++g) acc[g] = first ? simd::splat<V>(-0.0) : sums[r0 + g];
  // Turns of eight taps, then the last taps each sum its own load.
  const int64_t turns = c / 8;
  if (turns > 0) walk(acc, w, tb, turns);
  for (int64_t j = turns * 8; j < c; ++j) {
    const V t = simd::splat<V>(tb[-kW * j]);
#pragma GCC unroll 10
    for (int g = 0; g < kGW; ++g) acc[g] = acc[g] + t * w[j + g];
  }
#pragma GCC unroll 10
  for (int g = 0; g < kGW; ++g) sums[r0 + g] = acc[g];
}
#endif

// The block of S outputs a lane from f, outputs from n on left unwritten.
void block(const Seq& x, const double* tb, ptrdiff_t ts, int32_t L, int64_t f, int64_t S, double* dst, int64_t n,
           V* win, V* sums, double* rowBuf, [[maybe_unused]] bool eight) {
  for (int64_t j0 = 0; j0 < L; j0 += kChunk) {
    const int64_t c = L - j0 < kChunk ? L - j0 : kChunk;
    // Entries [0, S + c - 1): the first S - 1 carried over from the last chunk.
    if (j0 == 0) {
      buildWindow(x, f, S, 0, 0, S + c - 1, win, rowBuf);
    } else {
      memmove(win, win + kChunk, static_cast<size_t>(S - 1) * sizeof(V));
      buildWindow(x, f, S, j0, S - 1, S + c - 1, win, rowBuf);
    }
    const double* t = tb + j0 * ts;
    int64_t r = 0;
#if WYQ_FIR_LANES_MEM8 || WYQ_FIR_LANES_MEM10
    // Groups of kGW, leaving the fewest rows (S mod kGW, plus kGW while that does not split into groups
    // of seven and six) for the groups below.
    {
      int64_t rest = S % kGW;
      while (rest < 7 * (rest % kG) && rest + kGW <= S) rest += kGW;
      if (eight && ts == -kW)
        for (; r + rest < S; r += kGW) groupWalk(win, sums, r, t, c, j0 == 0);
    }
#endif
#if WYQ_FIR_LANES_SPLIT7
    // S mod 6 groups of seven (7 = 1 mod 6) leave a whole number of groups of six: no short group.
    if (S - r >= 7 * ((S - r) % kG))
      for (const int64_t r7 = r + 7 * ((S - r) % kG); r < r7; r += 7) groupOf<7>(win, sums, r, t, ts, c, j0 == 0);
#endif
    for (; r + kG <= S; r += kG) groupOf<kG>(win, sums, r, t, ts, c, j0 == 0);
    switch (S - r) {
      case 5: groupOf<5>(win, sums, r, t, ts, c, j0 == 0); break;
      case 4: groupOf<4>(win, sums, r, t, ts, c, j0 == 0); break;
      case 3: groupOf<3>(win, sums, r, t, ts, c, j0 == 0); break;
      case 2: groupOf<2>(win, sums, r, t, ts, c, j0 == 0); break;
      case 1: groupOf<1>(win, sums, r, t, ts, c, j0 == 0); break;
      default: break;
    }
  }
  // sums[r] lane l is output f + l S + r.
  int64_t r = 0;
  if (f + kW * S <= n) {
    for (; r + kW <= S; r += kW) {
      V in[kW], out[kW];
      for (int l = 0; l < kW; ++l) in[l] = sums[r + l];
      transpose(in, out);
      for (int l = 0; l < kW; ++l) simd::store(dst + f + l * S + r, out[l]);
    }
  }
  for (; r < S; ++r)
    for (int l = 0; l < kW; ++l)
      if (f + l * S + r < n) dst[f + l * S + r] = sums[r][l];
}

bool anyNaN(const double* p, int64_t m) {
  using M = typename simd::Lanes<V>::Mask;
  M acc{};
  int64_t i = 0;
#if WYQ_FIR_LANES_SCAN4
  // Four masks, so that the scan is not one chain of ors (the taps area alone holds W copies of each tap).
  M acc1{}, acc2{}, acc3{};
  for (; i + 4 * kW <= m; i += 4 * kW) {
    const V v0 = simd::load<V>(p + i), v1 = simd::load<V>(p + i + kW);
    const V v2 = simd::load<V>(p + i + 2 * kW), v3 = simd::load<V>(p + i + 3 * kW);
    acc |= v0 != v0;
    acc1 |= v1 != v1;
    acc2 |= v2 != v2;
    acc3 |= v3 != v3;
  }
  acc |= acc1 | acc2 | acc3;
#endif
  for (; i + kW <= m; i += kW) {
    const V v = simd::load<V>(p + i);
    acc |= v != v;
  }
  bool nan = false;
  for (int l = 0; l < kW; ++l) nan |= acc[l] != 0;
  for (; i < m; ++i) nan |= p[i] != p[i];
  return nan;
}

}  // namespace

bool directLanes64(const double* tb, ptrdiff_t ts, const double* a, int64_t da, const double* b, double* dst, int64_t n,
                   int32_t L) {
  if (L < kLanesMinTaps || n < kW * 8) return false;
#if !WYQ_FIR_LANES_MEM8
  // The taps area holds each tap as one register of copies.
  if (anyNaN(tb + (L - 1) * ts, int64_t{L} * kW) || (a && anyNaN(a, da)) || anyNaN(b, n)) return false;
#endif
  alignas(64) V win[kWin];
  alignas(64) V sums[kMaxS];
  alignas(64) double rowBuf[kW * (kMaxS + kChunk)];
  const Seq x{a, da, b, n};
#if WYQ_FIR_LANES_MEM8 || WYQ_FIR_LANES_MEM10
  // The eight- and ten-sum walks' -0 start is exact in every rounding but toward -infinity, where -0 + +0
  // is -0.
  const bool eight = (_mm_getcsr() & _MM_ROUND_MASK) != _MM_ROUND_DOWN;
#else
  const bool eight = false;
#endif
  for (int64_t f = 0; f < n; f += kW * kMaxS) {
    const int64_t rem = n - f;
    const int64_t S = rem >= kW * kMaxS ? kMaxS : (rem + kW - 1) / kW;
    block(x, tb, ts, L, f, S, dst, n, win, sums, rowBuf, eight);
  }
#if WYQ_FIR_LANES_MEM8
  // Every tap weighs every output, and every sample of the delay line and the block enters output 0 or
  // its own, so a NaN among them leaves a NaN output: the outputs are scanned in place of the inputs (a
  // third of the elements at 128 taps on 256 samples; the taps area alone holds W copies of each tap).
  // Outputs made NaN by infinities alone go back to the direct kernel too, which is what it returns.
  if (anyNaN(dst, n)) return false;
#endif
  return true;
}

}  // namespace fir
WYQ_NS_END
