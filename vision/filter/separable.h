// Separable filter with caller kernels: the spec layout, the driver over a ring of float work rows, the row
// and column stages. One template serves the fifteen filters (source, destination, tap kind, channels).
//
// Spec (no tag, bound to its address): the header fields of SpecHead at natural offsets (pointers widen on
// x86-64), then from byte 64 the kernelWidth row taps and right behind them the kernelHeight column taps,
// int16 for tapKind 0 and float for tapKind 1. The caller's block may sit at any byte address, so every
// field and tap is read with memcpy.
//
// Work buffer: kernelHeight slot-pointer words (pointer width), then kernelHeight work rows of
// n (W + kernelWidth - 1) floats (from the next 4-byte boundary: at most 3 bytes of the scratch slack),
// then the row stage's scratch, where the fill lays out the border pieces of each row.
//
// Values. Row stage: D(x, c) = sum_k tap[k] P(x - a + k) over the bordered row P (a = (K - 1) >> 1), each
// product and sum in single precision in the kernel's order (simple, from the first product, blocked by
// eights, even/odd pairs, or the exact integer sum), times fl(1 / divisor) for 16-bit taps. Column stage:
// the products of the column taps with the window rows (tap 0 the top row) summed in two runs split at the
// ring's wrap (paired accumulators; sequential for a 16u destination), times fl(1 / divisor) for 16-bit
// taps, clamped (NaN to the upper bound) and truncated toward zero. A constant border row holds
// fl(b S) / divisor (16-bit taps) or fl(b S), S the row taps' sum in the lane order of the channel count.
// Orders that would depend on the taps' address modulo 16 take the 16-byte-aligned form at every address.
#ifndef WYQ_VISION_FILTER_SEPARABLE_H
#define WYQ_VISION_FILTER_SEPARABLE_H

#include <stddef.h>
#include <stdint.h>
#include <math.h>
#include <string.h>

#include <type_traits>

#include "frame/fpenv.h"
#include "simd/simd.h"
#include "vision/pipeline/pipeline.h"

WYQ_NS_BEGIN
namespace separable {

using namespace pipeline;

struct SpecHead {
  int32_t tapKind, kernelWidth, kernelHeight, divisor, optionWord;
  int16_t* rowTaps16s;
  float* rowTaps32f;
  int16_t* columnTaps16s;
  float* columnTaps32f;
  int32_t numChannels;
};
static_assert(sizeof(SpecHead) <= 64, "the taps start at byte 64");
constexpr intptr_t kTapsAt = 64;

inline SpecHead headOf(const void* spec) {
  SpecHead h;
  memcpy(&h, spec, sizeof h);
  return h;
}

enum class Order { Simple, FromFirst, Blocked, Paired, ExactInt };

// The order of a row kernel (S the source, Ch the channels, K the width) and whether its integer products
// are formed as float(v) x float(t) (else the exact integer product converted once).
template <class S, int Ch>
constexpr Order orderOf(int32_t K) {
  constexpr bool u8 = std::is_same_v<S, Wyq8u>, s16 = std::is_same_v<S, Wyq16s>;
  if (Ch != 4 && (K == 3 || K == 5)) {
    if (u8 && (Ch == 3 || K == 5)) return Order::ExactInt;
    return Order::FromFirst;
  }
  if (Ch == 1) return K >= 8 ? Order::Blocked : Order::Simple;
  if (u8 || s16) return K >= 8 ? Order::Blocked : Order::Simple;
  if (Ch == 3 && std::is_same_v<S, float>) return Order::Paired;
  return Order::Simple;
}
template <class S, int Ch>
constexpr bool floatProducts(int32_t K) {
  // The short 16s kernels of one channel with three taps and of three channels, and the 8u one-channel
  // three-tap kernel, multiply in single precision (for 8u exact anyway).
  return Ch != 4 && (K == 3 || (K == 5 && Ch == 3)) && !std::is_same_v<S, float> && !std::is_same_v<S, Wyq16u>;
}

// The sum of p(0) ... p(K - 1) in the given order (accumulators from +0.0 unless it starts at p(0)). F is
// float for one output or a pack of float registers for as many outputs side by side: every lane does the
// same operations in the same order, so the vector bodies give the scalar body's bits.
template <class F, class P>
WYQ_SIMD_INLINE F sumOf(Order o, int32_t K, const P& p) {
  switch (o) {
    case Order::FromFirst: {
      F s = p(0);
      for (int32_t k = 1; k < K; ++k) s = s + p(k);
      return s;
    }
    case Order::Blocked: {
      F A[4] = {}, B[4] = {};
      const int32_t e = K - K % 8;
      for (int32_t g = 0; g < e; g += 8)
        for (int l = 0; l < 4; ++l) {
          A[l] = A[l] + p(g + l);
          B[l] = B[l] + p(g + 4 + l);
        }
      F C[4];
      for (int l = 0; l < 4; ++l) C[l] = A[l] + B[l];
      F s = (C[0] + C[2]) + (C[1] + C[3]);
      for (int32_t k = e; k < K; ++k) s = s + p(k);
      return s;
    }
    case Order::Paired: {
      F E{}, O{};
      for (int32_t k = 0; k < K / 2; ++k) {
        E = E + p(2 * k);
        O = O + p(2 * k + 1);
      }
      F s = E + O;
      if (K & 1) s = s + p(K - 1);
      return s;
    }
    default: {
      F s{};
      for (int32_t k = 0; k < K; ++k) s = s + p(k);
      return s;
    }
  }
}

// sumOf's blocked order of K >= 8 products with its accumulators started at their first products instead
// of +0.0 plus them, the first one at +0.0 + p(0) where Keep0; the callers say where that is sumOf's value.
template <class F, int K, bool Keep0, class P>
WYQ_SIMD_INLINE F blockedFromFirst(const P& p) {
  static_assert(K >= 8, "a whole block of eight");
  F A[4], B[4], C[4];
  for (int l = 0; l < 4; ++l) A[l] = p(l), B[l] = p(4 + l);
  if constexpr (Keep0) A[0] = F{} + A[0];
  constexpr int e = K - K % 8;
  for (int g = 8; g < e; g += 8)
    for (int l = 0; l < 4; ++l) A[l] = A[l] + p(g + l), B[l] = B[l] + p(g + 4 + l);
  for (int l = 0; l < 4; ++l) C[l] = A[l] + B[l];
  F s = (C[0] + C[2]) + (C[1] + C[3]);
  for (int k = e; k < K; ++k) s = s + p(k);
  return s;
}

// The column sum of products p(0) ... p(h - 1): sequential from +0.0 (Seq), or two runs, taps 0 .. n1 - 1
// and n1 .. h - 1, with paired accumulators, the even one carried over. F as for sumOf.
template <class F, bool Seq, class P>
WYQ_SIMD_INLINE F columnSum(int32_t h, int32_t n1, const P& p) {
  if constexpr (Seq) {
    F sum{};
    for (int32_t k = 0; k < h; ++k) sum = sum + p(k);
    return sum;
  } else {
    F E{};
    for (int run = 0; run < 2; ++run) {
      const int32_t from = run == 0 ? 0 : n1, n = run == 0 ? n1 : h - n1;
      if (run == 1 && n == 0) break;
      F O{};
      int32_t j = 0;
      for (; 2 * j + 1 < n; ++j) {
        E = E + p(from + 2 * j);
        O = O + p(from + 2 * j + 1);
      }
      E = E + O;
      if (n & 1) E = E + p(from + n - 1);
    }
    return E;
  }
}

// ---- vector bodies -------------------------------------------------------------------------------------

// Registers for rows of T: float rows at the build's floating width, integer rows at its integer width
// (their widening loads and narrowing stores are integer instructions).
template <class T>
struct Regs {
  static constexpr int kBytes = std::is_same_v<T, float> ? simd::kFloatBytes : simd::kIntBytes;
  using VF = simd::Vec<float, kBytes>;
  using VI = simd::Vec<int32_t, kBytes>;
  static constexpr int kN = kBytes / 4;
};
// Registers per block: four independent chains hide the latency of the additions.
constexpr int kUnroll = 4;

// Lanes-of-VF elements of S from p as floats (exact for the integer types).
template <class S, class VF>
WYQ_SIMD_INLINE VF floatsAt(const uint8_t* p) {
  if constexpr (std::is_same_v<S, float>) return simd::load<VF>(p);
  else return simd::toFloat(simd::loadWiden<simd::Vec<int32_t, sizeof(VF)>, S>(p));
}

// The row stage. one(): the output whose window (tap 0's element) is at win, in the kernel's order, its
// integer products formed as float(v) x float(t) (fprod) or exactly and converted once, the 8u exact
// orders summed in integers. operator(): the inner outputs a block of registers at a time, for rowPass;
// there every product is fl(v t), the exact product of two integers of at most 17 bits rounded once, so
// the same as either scalar form, and ExactInt sums the exact products in 32-bit lanes and converts once.
// A row of at least one block ends with a block that overlaps the one before it: the outputs it
// recomputes get the same values.
template <class S, class Tap, int Ch>
struct RowStage {
  using VF = typename Regs<S>::VF;
  static constexpr int kN = Regs<S>::kN;
  const uint8_t* taps;
  int32_t w;
  Order order;
  bool fprod;
  float rec;
  // The taps as floats (exact), or null: converted at each use.
  const float* tapsF = nullptr;

  WYQ_SIMD_INLINE float tap(int32_t k) const {
    return tapsF ? tapsF[k] : static_cast<float>(ld<Tap>(taps + static_cast<intptr_t>(k) * sizeof(Tap)));
  }
  float one(const uint8_t* win) const {
    auto p = [&](int32_t k) -> float {
      const S v = tapAt<S, Ch>(win, k);
      const Tap t = ld<Tap>(taps + static_cast<intptr_t>(k) * sizeof(Tap));
      if constexpr (std::is_same_v<S, float> || std::is_same_v<S, Wyq16u>)
        return static_cast<float>(v) * static_cast<float>(t);
      else if (fprod)
        return static_cast<float>(v) * static_cast<float>(t);
      else
        return static_cast<float>(static_cast<int32_t>(v) * static_cast<int32_t>(t));
    };
    float s;
    if constexpr (std::is_same_v<S, Wyq8u>) {
      if (order == Order::ExactInt) {
        int32_t e = 0;
        for (int32_t k = 0; k < w; ++k)
          e += static_cast<int32_t>(tapAt<S, Ch>(win, k)) *
               static_cast<int32_t>(ld<Tap>(taps + static_cast<intptr_t>(k) * sizeof(Tap)));
        s = static_cast<float>(e);
      } else {
        s = sumOf<float>(order, w, p);
      }
    } else {
      s = sumOf<float>(order, w, p);
    }
    return std::is_same_v<Tap, int16_t> ? s * rec : s;
  }
  // U registers of float type F from output e on.
  template <class F, int U>
  WYQ_SIMD_INLINE void block(const uint8_t* row, uint8_t* d, int64_t e) const {
    using P = simd::Pack<F, U>;
    using I = simd::Vec<int32_t, sizeof(F)>;
    using H = simd::Vec<int16_t, sizeof(F)>;
    constexpr int n = sizeof(F) / 4;
    const uint8_t* base = row + e * static_cast<int64_t>(sizeof(S));
    constexpr intptr_t kTapBytes = Ch * sizeof(S), kRegBytes = n * sizeof(S);
    P s;
    bool done = false;
    if constexpr (std::is_same_v<S, Wyq8u>) {
      if (order == Order::ExactInt) {
        simd::Pack<I, U> acc{};
        for (int32_t k = 0; k < w; ++k) {
          // The tap in the low half of each lane, zero above: PMADDWD then forms v t exactly (v < 256).
          const H t = simd::as<H>(
              simd::splat<I>(static_cast<int32_t>(static_cast<uint16_t>(ld<Tap>(taps + k * sizeof(Tap))))));
          const uint8_t* q = base + k * kTapBytes;
          for (int u = 0; u < U; ++u)
            acc.v[u] = acc.v[u] + simd::mulAddPairs(simd::as<H>(simd::loadWiden<I, S>(q + u * kRegBytes)), t);
        }
        s = simd::toFloat(acc);
        done = true;
      }
    }
    if (!done) {
      auto p = [&](int32_t k) {
        const float t = tap(k);
        const uint8_t* q = base + k * kTapBytes;
        P r;
        for (int u = 0; u < U; ++u) r.v[u] = floatsAt<S, F>(q + u * kRegBytes) * t;
        return r;
      };
      s = sumOf<P>(order, w, p);
    }
    if constexpr (std::is_same_v<Tap, int16_t>) s = s * rec;
    simd::storePack(d + e * 4, s);
  }
  template <int U>
  int64_t blocks(const uint8_t* row, uint8_t* d, int64_t m) const {
    constexpr int64_t B = U * kN;
    int64_t e = 0;
    if (m >= B) {
      for (; e + B <= m; e += B) block<VF, U>(row, d, e);
      if (e < m) block<VF, U>(row, d, m - B);
      return m;
    }
    for (; e + kN <= m; e += kN) block<VF, 1>(row, d, e);
    if (e == m) return m;
    if (e > 0) {
      block<VF, 1>(row, d, m - kN);
      return m;
    }
    // Runs shorter than one register (the edge runs of most kernels): 16-byte registers where they hold
    // four outputs, the rest one by one.
    if constexpr (kN > 4) {
      using F4 = simd::Vec<float, 16>;
      if (m >= 4) {
        for (; e + 4 <= m; e += 4) block<F4, 1>(row, d, e);
        if (e < m) block<F4, 1>(row, d, m - 4);
        return m;
      }
    }
    return e;
  }
  // In place over a float row F at d (integer sources): output e from F[e + k Ch], written over F[e] once
  // every output before it is written, so a block reads only what no earlier store has touched. Blocks run
  // forward only (no overlap), the last outputs one by one in the same order.
  template <int U>
  int64_t blocksInPlace(uint8_t* d, int64_t m) const {
    constexpr int64_t B = U * kN;
    int64_t e = 0;
    for (; e + B <= m; e += B) blockF<VF, U>(d, e);
    for (; e + kN <= m; e += kN) blockF<VF, 1>(d, e);
    if constexpr (kN > 4)
      if (e + 4 <= m) blockF<simd::Vec<float, 16>, 1>(d, e), e += 4;
    const float* F = reinterpret_cast<const float*>(d);
    for (; e < m; ++e) {
      auto p = [&](int32_t k) { return ld<float>(F + e + static_cast<int64_t>(k) * Ch) * tap(k); };
      st<float>(reinterpret_cast<float*>(d) + e, std::is_same_v<Tap, int16_t> ? sumOf<float>(order, w, p) * rec
                                                                               : sumOf<float>(order, w, p));
    }
    return m;
  }
  template <class F, int U>
  WYQ_SIMD_INLINE void blockF(uint8_t* d, int64_t e) const {
    using P = simd::Pack<F, U>;
    const uint8_t* base = d + e * 4;
    auto p = [&](int32_t k) {
      const float t = tap(k);
      P r;
      simd::loadPack(base + static_cast<intptr_t>(k) * Ch * 4, r);
      return r * t;
    };
    P s = sumOf<P>(order, w, p);
    if constexpr (std::is_same_v<Tap, int16_t>) s = s * rec;
    simd::storePack(d + e * 4, s);
  }
  template <int U>
  int64_t run(const uint8_t* row, uint8_t* d, int64_t m) const {
    if constexpr (!std::is_same_v<S, float>) {
      if (order != Order::ExactInt) {
        // Integer sources: the windows' n = m + (w - 1) Ch elements converted once (exactly) into the
        // float row at d, then the sums in place: fl(float(v) t) is the product either scalar form gives.
        const int64_t n = m + static_cast<int64_t>(w - 1) * Ch;
        float* F = reinterpret_cast<float*>(d);
        int64_t j = 0;
        for (; j + kN <= n; j += kN) simd::store(F + j, floatsAt<S, VF>(row + j * sizeof(S)));
        for (; j < n; ++j) st<float>(F + j, static_cast<float>(ld<S>(row + j * sizeof(S))));
        return blocksInPlace<U>(d, m);
      }
    }
    return blocks<U>(row, d, m);
  }
  // d has room for m + (w - 1) Ch floats (the driver's slots hold the bordered row): the integer sources'
  // route keeps its float copy of the windows there.
  int64_t operator()(const uint8_t* row, uint8_t* d, int64_t m) const {
    // The blocked order keeps eight chains per register and the paired one two: fewer registers per block
    // keep every accumulator in a register.
    if (order == Order::Blocked) return run<1>(row, d, m);
    if (order == Order::Paired) return run<2>(row, d, m);
    return run<kUnroll>(row, d, m);
  }
  // rowPass runs the body over the edge outputs' windows in its work row too.
  static constexpr bool kEdges = true;
};

// S of the constant rows: the row taps' sum in the lane form of the channel count (p = 0: the form of
// taps on a 16-byte boundary), else in tap order from +0.0.
template <class Tap>
float tapSum(const uint8_t* taps, int32_t w, int n) {
  auto t = [&](int32_t k) { return static_cast<float>(ld<Tap>(taps + static_cast<intptr_t>(k) * sizeof(Tap))); };
  const bool int16 = std::is_same_v<Tap, int16_t>;
  const int32_t B = (int16 && n == 4) ? 4 : 8;
  const bool two = n == 1;
  if (w < B) {
    float s = 0.0f;
    for (int32_t k = 0; k < w; ++k) s = s + t(k);
    return s;
  }
  const int32_t e = w / B * B;
  float L[4] = {0, 0, 0, 0};
  if (two) {
    float M[4] = {0, 0, 0, 0};
    for (int32_t g = 0; g < e; g += 8)
      for (int l = 0; l < 4; ++l) {
        L[l] = L[l] + t(g + l);
        M[l] = M[l] + t(g + 4 + l);
      }
    for (int l = 0; l < 4; ++l) L[l] = L[l] + M[l];
  } else {
    for (int32_t g = 0; g < e; g += 4)
      for (int l = 0; l < 4; ++l) L[l] = L[l] + t(g + l);
  }
  float s = (L[0] + L[2]) + (L[1] + L[3]);
  for (int32_t k = e; k < w; ++k) s = s + t(k);
  return s;
}

// One element of the column stage's result from its sum: 32f as it is; integers times fl(1 / divisor)
// (16-bit taps), clamped (NaN to the upper bound), truncated toward zero.
template <class D, class Tap>
inline D columnValue(float sum, float rec) {
  if constexpr (std::is_same_v<D, float>) {
    return sum;
  } else {
    float v = std::is_same_v<Tap, int16_t> ? sum * rec : sum;
    constexpr float lo = std::is_same_v<D, Wyq16s> ? -32768.0f : 0.0f;
    constexpr float hi = std::is_same_v<D, Wyq8u> ? 255.0f : std::is_same_v<D, Wyq16s> ? 32767.0f : 65535.0f;
    v = v < lo ? lo : v;  // NaN passes
    v = v < hi ? v : hi;  // NaN and +inf to the upper bound
    return static_cast<D>(static_cast<int32_t>(v));
  }
}

// columnValue of every lane of a pack of sums, stored at dst (integer destinations).
template <class D, class Tap, class P>
WYQ_SIMD_INLINE void storeColumnValues(D* dst, const P& sum, float rec) {
  const P v = std::is_same_v<Tap, int16_t> ? sum * rec : sum;
  constexpr float lo = std::is_same_v<D, Wyq16s> ? -32768.0f : 0.0f;
  constexpr float hi = std::is_same_v<D, Wyq8u> ? 255.0f : std::is_same_v<D, Wyq16s> ? 32767.0f : 65535.0f;
  // maxOf(lo, v) is v < lo ? lo : v and minOf(v, hi) is v < hi ? v : hi, NaN lanes included.
  const P c = simd::minOf(simd::maxOf(simd::splatPack<P>(lo), v), simd::splatPack<P>(hi));
  simd::storeNarrowSat<D, !std::is_same_v<D, Wyq16s>>(dst, simd::truncToInt32(c));
}

// Column stage of one destination row: element i from slots (s + k) mod h, k = 0 ... h - 1 (tap k reads
// slot s + k for k < n1 = h - s, else slot k - n1). Vector blocks of kUnroll registers (the last one
// overlapping the one before it), the scalar body for rows shorter than a block.
template <class D, class Tap>
void columnRow(const uint8_t* rows, intptr_t rowBytes, int32_t h, int32_t s, const uint8_t* taps, float rec, D* dst,
               intptr_t m) {
  constexpr bool kSeq = std::is_same_v<D, Wyq16u>;
  // The slot and the tap of each row of the window, found once per row (kernels of up to 64 rows; taller
  // ones find them per use).
  const bool small = h <= 64;
  const uint8_t* rp[64];
  float t[64];
  auto slotOf = [&](int32_t k) {
    const int32_t i = k < h - s ? s + k : k - (h - s);
    return rows + static_cast<intptr_t>(i) * rowBytes;
  };
  auto tapOf = [&](int32_t k) { return static_cast<float>(ld<Tap>(taps + static_cast<intptr_t>(k) * sizeof(Tap))); };
  if (small)
    for (int32_t k = 0; k < h; ++k) rp[k] = slotOf(k), t[k] = tapOf(k);
  auto ring = [&](int32_t k) { return small ? rp[k] : slotOf(k); };
  auto tap = [&](int32_t k) { return small ? t[k] : tapOf(k); };
  const int32_t n1 = h - s;
  using VF = typename Regs<D>::VF;
  using P = simd::Pack<VF, kUnroll>;
  constexpr intptr_t kN = Regs<D>::kN, B = kUnroll * kN;
  auto block = [&](intptr_t i) __attribute__((always_inline)) {
    auto p = [&](int32_t k) {
      const float tk = tap(k);
      P x;
      simd::loadPack(ring(k) + i * 4, x);
      return tk * x;
    };
    const P sum = columnSum<P, kSeq>(h, n1, p);
    if constexpr (std::is_same_v<D, float>) simd::storePack(dst + i, sum);
    else storeColumnValues<D, Tap>(dst + i, sum, rec);
  };
  if (m >= B) {
    intptr_t i = 0;
    for (; i + B <= m; i += B) block(i);
    if (i < m) block(m - B);
    return;
  }
  for (intptr_t i = 0; i < m; ++i) {
    auto p = [&](int32_t k) { return tap(k) * reinterpret_cast<const float*>(ring(k))[i]; };
    dst[i] = columnValue<D, Tap>(columnSum<float, kSeq>(h, n1, p), rec);
  }
}

// The column stage of the integer destinations, columnRow's values (separable_rows.h, which the integer
// filters' sources include). bounded: every value (the sum times rec) below 2^30 in magnitude.
template <class D, class Tap>
void columnRowInt(const uint8_t* rows, intptr_t rowBytes, int32_t h, int32_t s, const uint8_t* taps, float rec,
                  D* dst, intptr_t m, bool bounded);

// The vertical rule: window row q of a region of H rows becomes the image row it reads (outside 0 .. H - 1
// only on a side held in memory); false for a constant row.
inline bool imageRow(int64_t& q, int64_t H, bool top, bool bottom, uint32_t kind) {
  if ((q >= 0 && q < H) || (q < 0 ? top : bottom)) return true;
  if (kind == kConst) return false;
  if (kind == kRepl || H == 1) {
    q = q < 0 ? 0 : H - 1;
  } else {
    const int64_t per = 2 * (H - 1), m = floorMod(q, per);
    q = m < H ? m : per - m;
  }
  return true;
}

// The 8u filters' route in integers, where their values are exact (separable_rows.h): false when it does
// not apply, nothing written.
template <class D, int Ch>
bool exactRun(const Wyq8u* pSrc, intptr_t srcStep, D* pDst, intptr_t dstStep, int32_t W, int32_t H, uint32_t border,
              const Wyq8u* values, const SpecHead& head, uint8_t* pBuffer);

template <class S, class D, class Tap, int Ch>
struct Filter {
  static constexpr bool kInt = std::is_same_v<Tap, int16_t>;
  static constexpr int kTapKind = kInt ? 0 : 1;

  // The driver, after the entry's checks. values: Ch border values of the source type.
  static void run(const S* pSrc, intptr_t srcStep, D* pDst, intptr_t dstStep, int32_t W, int32_t H, uint32_t border,
                  const S* values, const SpecHead& head, uint8_t* pBuffer) {
    if constexpr (std::is_same_v<S, Wyq8u>)
      if (exactRun<D, Ch>(pSrc, srcStep, pDst, dstStep, W, H, border, values, head, pBuffer)) return;
    const int32_t w = head.kernelWidth, h = head.kernelHeight;
    const uint8_t* rowTaps = reinterpret_cast<const uint8_t*>(kInt ? static_cast<const void*>(head.rowTaps16s)
                                                                   : static_cast<const void*>(head.rowTaps32f));
    const uint8_t* colTaps = reinterpret_cast<const uint8_t*>(kInt ? static_cast<const void*>(head.columnTaps16s)
                                                                   : static_cast<const void*>(head.columnTaps32f));
    const float rec = kInt ? recip(head.divisor) : 1.0f;
    const int32_t a = (h - 1) >> 1, ax = (w - 1) >> 1;
    const intptr_t L = static_cast<intptr_t>(Ch) * (static_cast<intptr_t>(W) + w - 1);
    uint8_t* rows = reinterpret_cast<uint8_t*>(
        up4(reinterpret_cast<uintptr_t>(pBuffer) + static_cast<uintptr_t>(h) * sizeof(void*)));
    uint8_t* scratch = rows + static_cast<intptr_t>(h) * L * 4;
    // Slots are found by arithmetic (slot i at rows + i L floats); the pointer words stay reserved.
    auto slot = [&](int32_t i) { return reinterpret_cast<float*>(rows + static_cast<intptr_t>(i) * L * 4); };

    const bool all = border == BorderAllInMem;
    const bool top = all || (border & BorderTopInMem), bottom = all || (border & BorderBottomInMem);
    const uint32_t kind = border & 15u;
    float constant[Ch] = {};
    if (!all && kind == kConst) {
      const float sum = tapSum<Tap>(rowTaps, w, Ch);
      for (int c = 0; c < Ch; ++c) {
        const float b = static_cast<float>(values[c]) * sum;
        constant[c] = kInt ? b / static_cast<float>(head.divisor) : b;
      }
    }
    // Every value of the column stage below 2^30 in magnitude: |x| sum |r| |rec| bounds a row value, and
    // a constant row's, with their roundings (at most 2 (w + h) of 2^-24 each) inside the 1.001.
    [[maybe_unused]] bool bounded = false;
    if constexpr (kInt) {
      double ra = 0.0, ca = 0.0;
      for (int32_t k = 0; k < w; ++k) ra += fabs(static_cast<double>(ld<Tap>(rowTaps + static_cast<intptr_t>(k) * 2)));
      for (int32_t k = 0; k < h; ++k) ca += fabs(static_cast<double>(ld<Tap>(colTaps + static_cast<intptr_t>(k) * 2)));
      const double x = std::is_same_v<S, Wyq8u> ? 255.0 : 32768.0, r2 = static_cast<double>(rec) * rec;
      bounded = w + h <= 4096 && x * ra * ca * r2 * 1.001 < 1073741824.0;
    }
    const Order order = orderOf<S, Ch>(w);
    const bool fprod = floatProducts<S, Ch>(w);
    float rowTapsF[64];
    for (int32_t k = 0; k < w && k < 64; ++k)
      rowTapsF[k] = static_cast<float>(ld<Tap>(rowTaps + static_cast<intptr_t>(k) * sizeof(Tap)));
    const RowStage<S, Tap, Ch> stage{rowTaps, w, order, fprod, rec, w <= 64 ? rowTapsF : nullptr};
    auto op = [&](const uint8_t* win, Place, int) -> float { return stage.one(win); };
    const intptr_t elemStep = srcStep / static_cast<intptr_t>(sizeof(S));
    // Window row q (image row; outside 0 .. H - 1 by the vertical rule) into slot i.
    auto fill = [&](int64_t q, int32_t i) {
      float* d = slot(i);
      if (!imageRow(q, H, top, bottom, kind)) {
        for (intptr_t x = 0; x < static_cast<intptr_t>(W); ++x)
          for (int c = 0; c < Ch; ++c) d[x * Ch + c] = constant[c];
        return;
      }
      const S* row = reinterpret_cast<const S*>(at(bytes(pSrc), static_cast<intptr_t>(q * srcStep)));
      float* const one[1] = {d};
      rowPass<S, float, Ch>(row, elemStep, one, scratch, W, 1, w, ax, border, values, op, stage);
    };
    for (int32_t k = 0; k < h; ++k) fill(static_cast<int64_t>(k) - a, k);
    for (int32_t y = 0; y < H; ++y) {
      if (y > 0) fill(static_cast<int64_t>(y) - a + h - 1, (y - 1) % h);
      D* dst = reinterpret_cast<D*>(bytes(pDst) + static_cast<intptr_t>(y) * dstStep);
      if constexpr (std::is_same_v<D, float>)
        columnRow<D, Tap>(rows, L * 4, h, y % h, colTaps, rec, dst, static_cast<intptr_t>(W) * Ch);
      else
        columnRowInt<D, Tap>(rows, L * 4, h, y % h, colTaps, rec, dst, static_cast<intptr_t>(W) * Ch, bounded);
    }
  }

  static uintptr_t up4(uintptr_t v) { return (v + 3) & ~uintptr_t(3); }
};

}  // namespace separable
WYQ_NS_END

#endif
