// In-place 32f squares, products and weighted updates, and under a mask sums, squares and products, in the
// x86-64 SSE4.2 and AVX2 builds (and in large regions the masked ones of 16u sources and the unmasked
// products of 16u and, in the SSE4.2 build, 8u sources; the unmasked sums and weighted updates of 8u and
// 16u sources): the rows' whole blocks of 32 pixels, each register computed as the row engine computes it,
// with the streams fetched ahead in large regions (and the unmasked 32f ones in the last-level cache); the
// rest of each row goes to the engine. In a source of its own so that the other accumulator kernels compile
// as they did (their inlining, and with it which of two NaNs a sum keeps, follows the size of the code
// around them).
#include "vision/accum/accum.h"

#if defined(__x86_64__) && ((defined(__SSE4_1__) && !defined(__AVX__)) || defined(__AVX2__))

#include "simd/first_nan_add.h"

WYQ_NS_BEGIN
namespace accum {
namespace {

using V = simd::Vec<float, simd::kFloatBytes>;
constexpr int kLanes = simd::kFloatBytes / 4;
constexpr int kBlock = 32;  // pixels a step: two 64-byte lines of each stream

// Sixteen unmasked 8u products a + s * t in 16-byte registers, at dst[0 ... 15]: the engine's step (its
// productBlock16, which keeps its own copy so that the engine's kernels compile as they did). The bytes
// are widened to 16-bit lanes and multiplied there (at most 255 * 255 = 65025, exact) and the words
// converted: one conversion a pixel in place of two and a multiply. A product of two bytes is exact in
// single precision too, so a + s * t rounds the same value once either way. The sixteen sources and
// accumulators are read before any sum is stored.
WYQ_SIMD_INLINE void products16(const uint8_t* sp, const uint8_t* tp, const float* in, float* dst) {
  using F = simd::Vec<float, 16>;
  using VW = simd::Vec<uint16_t, 16>;
  using VI = simd::Vec<int32_t, 16>;
  const VW lo = simd::loadWiden<VW, uint8_t>(sp) * simd::loadWiden<VW, uint8_t>(tp);
  const VW hi = simd::loadWiden<VW, uint8_t>(sp + 8) * simd::loadWiden<VW, uint8_t>(tp + 8);
  const F a0 = simd::load<F>(in), a1 = simd::load<F>(in + 4), a2 = simd::load<F>(in + 8), a3 = simd::load<F>(in + 12);
  const F r0 = a0 + __builtin_convertvector(simd::as<VI>(simd::interleaveLo(lo, VW{})), F);
  const F r1 = a1 + __builtin_convertvector(simd::as<VI>(simd::interleaveHi(lo, VW{})), F);
  const F r2 = a2 + __builtin_convertvector(simd::as<VI>(simd::interleaveLo(hi, VW{})), F);
  const F r3 = a3 + __builtin_convertvector(simd::as<VI>(simd::interleaveHi(hi, VW{})), F);
  simd::store(dst, r0);
  simd::store(dst + 4, r1);
  simd::store(dst + 8, r2);
  simd::store(dst + 12, r3);
}

// Whether the 32 mask bytes at m are all set.
WYQ_SIMD_INLINE bool allSet(const uint8_t* m) {
  using VB = simd::Vec<uint8_t, 16>;
  const VB clear =
      reinterpret_cast<VB>(simd::load<VB>(m) == VB{}) | reinterpret_cast<VB>(simd::load<VB>(m + 16) == VB{});
  return simd::byteSignBits(clear) == 0;
}

// One register of the engine's vector step, in the operand order of its instructions (which of two NaNs
// is kept): a + s*s and a + s*t with the product first in the sum (s first in the product; t first in the
// masked form), a + (s - a)*alpha with the difference first in the product and the product first in the
// sum, the masked a + s with the source first.
template <AccOp O, bool M>
WYQ_SIMD_INLINE V step(V a, V s, V t, V alpha) {
  if constexpr (O == AccOp::Add) return simd::addKeepingFirstNaN(s, a);
  else if constexpr (O == AccOp::Square) return simd::addKeepingFirstNaN(simd::mulKeepingFirstNaN(s, s), a);
  else if constexpr (O == AccOp::Product && M) return simd::addKeepingFirstNaN(simd::mulKeepingFirstNaN(t, s), a);
  else if constexpr (O == AccOp::Product) return simd::addKeepingFirstNaN(simd::mulKeepingFirstNaN(s, t), a);
  else return simd::addKeepingFirstNaN(simd::mulKeepingFirstNaN(s - a, alpha), a);
}

// A row's whole blocks: register by register, each stored before the next is read (the engine's order, so
// the same bytes wherever the operands meet); with D > 0 each block first fetches its streams' lines D
// bytes ahead (a prefetch never faults, so past the row's end too). Under a mask (m not null) a lane whose
// mask byte is 0 keeps the accumulator's bits, as the engine's select does. Returns the first pixel left.
template <AccOp O, int D, bool M, bool Whole, class S>
int32_t blocks(const S* s, const S* t, const uint8_t* m, float* a, int32_t w, V alpha) {
  int32_t x = 0;
  for (; x + kBlock <= w; x += kBlock) {
    if constexpr (D > 0) {
      for (int k = 0; k < kBlock; k += 16) {
        __builtin_prefetch(s + x + k + D / 4);
        if constexpr (O == AccOp::Product) __builtin_prefetch(t + x + k + D / 4);
        __builtin_prefetch(a + x + k + D / 4);
      }
      if constexpr (M) __builtin_prefetch(m + x + D / 4);
    }
    if constexpr (O == AccOp::Product && !M && sizeof(S) == 1 && kLanes == 4) {
      // Unmasked 8u products: the engine's sixteen-pixel steps (their values are a + s * t whatever the
      // form; the caller keeps the sources apart from the accumulator).
      products16(s + x, t + x, a + x, a + x);
      products16(s + x + 16, t + x + 16, a + x + 16, a + x + 16);
      continue;
    }
    // Under a mask apart from the accumulator (Whole), a block whose 32 mask bytes are all set stores its
    // sums as they are (the select would pick every one of them). A mask in the accumulator's bytes is read
    // as the engine reads it, each register's bytes after the stores before it.
    auto registers = [&](auto select) __attribute__((always_inline)) {
      for (int k = 0; k < kBlock; k += kLanes) {
        const V sv = floatsOf<V>(s + x + k);
        V tv{};
        if constexpr (O == AccOp::Product) tv = floatsOf<V>(t + x + k);
        // The weighted step reads the accumulator twice (its difference and its sum): one load, held in a
        // register. Left to itself the compiler takes it as the memory operand of both instructions, and
        // the second reads measured 1.2-1.4 times the time on 640 x 480 and 1080p with AVX2 (the other
        // steps, one read each, ran as fast or faster with the operand in memory).
        V av = simd::load<V>(a + x + k);
        if constexpr (O == AccOp::Weighted) av = simd::unfused(av);
        const V r = step<O, M>(av, sv, tv, alpha);
        if constexpr (decltype(select)::value) simd::store(a + x + k, selectedOf<V>(m + x + k) ? r : av);
        else simd::store(a + x + k, r);
      }
    };
    if constexpr (M) {
      if (Whole && allSet(m + x)) registers(std::false_type{});
      else registers(std::true_type{});
    } else {
      registers(std::false_type{});
    }
  }
  return x;
}

// How far ahead each operation fetches in large regions (0: not at all), measured on 1080p against the
// hardware's stream detection alone: squares and weighted updates 4 KiB (about 1.5 times as fast in both
// builds; 2 KiB gained less), products 2 KiB in the SSE4.2 build and here not at all with AVX2 (its 32f
// ones fetch in productsAhead32f);
// masked 16u sources 4 KiB, products 2 KiB in both builds (1.2-1.45 times as fast); unmasked 8u products
// 4 KiB (1.15 and 1.44 times as fast on 2 and 3.7 million pixels, 2 KiB 1.08 and 1.27). Unmasked 16u and
// 32f regions fetch nothing unless a test asks (see inPlace32f).
// The blocks alone, in cache: 1.1-1.15 times the engine's speed on 640 x 480 in the SSE4.2 build, 1.01-1.03
// with AVX2.
template <AccOp O, class S>
constexpr int kAhead = O != AccOp::Product || sizeof(S) == 1 ? 4096
                       : simd::kFloatBytes == 16 || sizeof(S) == 2 ? 2048
                                                                   : 0;

// D: how far ahead a region fetched ahead fetches.
template <AccOp O, bool M, class S, int D = kAhead<O, S>>
void region(const S* s1, int32_t s1Step, const S* s2, int32_t s2Step, const uint8_t* mask, int32_t maskStep,
            float* acc, int32_t accStep, Size2D roi, float alpha, bool ahead) {
  const V va = simd::splat<V>(alpha);
  // Whole blocks for 32f sources in the SSE4.2 build, where they measured 1.11-1.16 times as fast on
  // 640 x 480 under masks that select every pixel, 1.07-1.09 with 1 % of the bytes 0 at random and
  // 0.93-0.96 with half of them; with AVX2 0.99 either way, and the 16u sources' fetched-ahead blocks
  // 0.84-0.87 with 1 % of the bytes 0.
  constexpr bool kWholeBlocks = M && kLanes == 4 && sizeof(S) == 4;
  const uint64_t w = static_cast<uint64_t>(roi.width), h = static_cast<uint64_t>(roi.height);
  const bool whole =
      kWholeBlocks && image::apart(reinterpret_cast<const uint8_t*>(acc), accStep, 4 * w, mask, maskStep, w, h);
  for (int32_t y = 0; y < roi.height; ++y) {
    const S* s = rowAt(s1, s1Step, y);
    const S* t = O == AccOp::Product ? rowAt(s2, s2Step, y) : nullptr;
    const uint8_t* m = M ? rowAt(mask, maskStep, y) : nullptr;
    float* a = rowAt(acc, accStep, y);
    auto run = [&](auto wholeBlocks) {
      constexpr bool kWhole = decltype(wholeBlocks)::value;
      return ahead ? blocks<O, D, M, kWhole>(s, t, m, a, roi.width, va)
                   : blocks<O, 0, M, kWhole>(s, t, m, a, roi.width, va);
    };
    int32_t x;
    if constexpr (kWholeBlocks) x = whole ? run(std::true_type{}) : run(std::false_type{});
    else x = run(std::false_type{});
    // The rest: x is a whole number of the engine's registers, so it takes the steps and the tail that it
    // takes there in the whole row.
    if (x < roi.width)
      accumulateRegion(O, sizeof(S), s + x, s1Step, t ? t + x : nullptr, s2Step, M ? m + x : nullptr, maskStep,
                       a + x, accStep, a + x, accStep, Size2D{roi.width - x, 1}, alpha, false);
  }
}

// The unmasked sums or weighted updates of one source type, each a function of its own (one body for
// both, choosing by a flag, ran the 16u weighted updates 0.8-0.9 times as fast on 1080p with AVX2).
template <AccOp O, class S>
[[gnu::noinline]] void unmaskedRegion(const S* s, int32_t sStep, float* acc, int32_t accStep, Size2D roi, float alpha,
                                      bool far) {
  region<O, false>(s, sStep, s, sStep, nullptr, 0, acc, accStep, roi, alpha, far);
}

}  // namespace

bool inPlace32f(AccOp op, const float* s1, int32_t s1Step, const float* s2, int32_t s2Step, const uint8_t* mask,
                int32_t maskStep, float* acc, int32_t accStep, Size2D roi, float alpha, Ahead ahead) {
  // The region's images (a product's three, the others' two, and the mask) fetched ahead when they reach a
  // quarter of the largest data cache (a half for products, the rule measured for them): in cache
  // (640 x 480) the 4 KiB fetches cost 8-23 %. Below 1 MiB the cache is not asked.
  const uint64_t px = static_cast<uint64_t>(roi.width) * static_cast<uint64_t>(roi.height);
  const bool product = op == AccOp::Product;
  const uint64_t bytes = ((product ? 12 : 8) + (mask ? 1 : 0)) * px;
  const image::StreamRule rule{uint64_t{1} << 20, 0, product ? 1 : 2, false};
  const bool large =
      ahead == Ahead::Always || (ahead == Ahead::Decide && image::streams(image::Stream::Decide, rule, bytes, 0));
  // The unmasked products of the SSE4.2 build take this path in large regions only (in cache it gains
  // nothing there); the masked weighted update keeps the engine's.
  if (!mask && product && simd::kFloatBytes == 16 && !large) return false;
  // Masked regions fetch 4 KiB ahead (2 KiB for products, kAhead) by the rule above. Unmasked squares,
  // products and weighted updates ran as fast or faster on the hardware's stream detection alone there
  // (paired in one process, both builds: 1.07-1.20 times as fast on 1920 x 1080 and 2560 x 1440, 0.98-1.05
  // on 3840 x 2160), where the masked sums and squares still gain by the fetches (1.1-1.25 times as fast on
  // 2560 x 1440 and 3840 x 2160, 1.0 on 1080p). Unmasked regions fetch 1 KiB ahead instead where their
  // images move (read and written) more than 2 MiB and at most half the largest data cache: 640 x 480
  // with AVX2 1.15-1.2 times as fast, SSE4.2 squares 1.07 and weighted updates 1.03.
  const uint64_t moved = bytes + 4 * px;
  const bool near = !mask && (ahead == Ahead::Always || (ahead == Ahead::Decide && nearStreams(moved)));
  auto run = [&](auto o) {
    constexpr AccOp O = decltype(o)::value;
    if (mask) region<O, true, float>(s1, s1Step, s2, s2Step, mask, maskStep, acc, accStep, roi, alpha, large);
    else region<O, false, float, kNearAhead>(s1, s1Step, s2, s2Step, mask, maskStep, acc, accStep, roi, alpha, near);
  };
  switch (op) {
    case AccOp::Add:
      if (!mask) return false;
      run(std::integral_constant<AccOp, AccOp::Add>{});
      break;
    case AccOp::Square:
      run(std::integral_constant<AccOp, AccOp::Square>{});
      break;
    case AccOp::Product:
      run(std::integral_constant<AccOp, AccOp::Product>{});
      break;
    case AccOp::Weighted:
      if (mask) return false;
      run(std::integral_constant<AccOp, AccOp::Weighted>{});
      break;
  }
  return true;
}

#if defined(__AVX2__)
bool productsAhead32f(const float* s1, int32_t s1Step, const float* s2, int32_t s2Step, const uint8_t* mask,
                      int32_t maskStep, float* acc, int32_t accStep, Size2D roi, Ahead ahead) {
  // The blocks fetch 2 KiB ahead (0.5 and 1 KiB gained less, 3 KiB as much as 2), where the region's bytes
  // reach twice the largest data cache: paired in one process, masked or not, the fetches gained there
  // (1.05 times as fast on 3840 x 2160) and lost below (0.85-0.97 times as fast on 1920 x 1080, 0.90-1.0
  // on 2560 x 1440), so the rule takes half the bytes against the whole cache. Smaller regions keep
  // inPlace32f, whose code stays as it was: with these fetches inlined there, its other paths changed
  // their register use (64 x 64 unmasked products ran 0.96-0.97 times as fast).
  const image::StreamRule rule{uint64_t{1} << 20, 0, 0, false};
  const uint64_t px = static_cast<uint64_t>(roi.width) * static_cast<uint64_t>(roi.height);
  if (ahead == Ahead::Never ||
      (ahead == Ahead::Decide && !image::streams(image::Stream::Decide, rule, (mask ? 13 : 12) * px / 2, 0)))
    return false;
  constexpr auto P = AccOp::Product;
  if (mask) region<P, true, float, 2048>(s1, s1Step, s2, s2Step, mask, maskStep, acc, accStep, roi, 0.0f, true);
  else region<P, false, float, 2048>(s1, s1Step, s2, s2Step, mask, maskStep, acc, accStep, roi, 0.0f, true);
  return true;
}
#endif

bool productsAhead(int srcBytes, const void* s1, int32_t s1Step, const void* s2, int32_t s2Step, float* acc,
                   int32_t accStep, Size2D roi, Ahead ahead) {
  // 8u sources in the SSE4.2 build (called from there and the AVX2 build only), 16u ones in the AVX2
  // build. Measured against the engine on 1920 x 1080: 16u 1.1-1.4 times as fast with AVX2, 8u
  // 1.02-1.15 in the SSE4.2 build (the AVX2 build's 8u engine lost nothing to the fetches there,
  // 0.96-0.97 with them); on 1.5 million 16u pixels 0.92-1.10 and on 1.7 million 8u ones 0.92-1.0. The
  // SSE4.2 build's engine takes 16u products eight pixels a load (its wide 16u step) and ran 1.06-1.07
  // times as fast as these blocks on 1920 x 1080, 1.02-1.03 on 2560 x 1440 and 0.99 on 3840 x 2160.
  // The rule counts the bytes moved (both sources read, the accumulator read and written): more than
  // 18 MiB, and half the largest data cache for 16u sources, all of it for 8u ones (measured again in
  // one process against the engine, SSE4.2: 1920 x 1080 within a 32 MiB cache 0.92-0.93 times as fast
  // with the fetches, 0.97-1.0 without them; 2560 x 1440 1.02-1.05 and 3840 x 2160 1.25 times as fast
  // with them).
  if ((srcBytes == 1) != (kLanes == 4)) return false;
  const uint64_t px = static_cast<uint64_t>(roi.width) * static_cast<uint64_t>(roi.height);
  const uint64_t bytes = (2 * static_cast<uint64_t>(srcBytes) + 8) * px;
  const image::StreamRule rule{uint64_t{18} << 20, 0, srcBytes == 1 ? 0 : 1, false};
  if (ahead == Ahead::Never || (ahead == Ahead::Decide && !image::streams(image::Stream::Decide, rule, bytes, 0)))
    return false;
  // Integer sources are never NaN and their products finite, so the order of the operands cannot choose a
  // payload; a source that shares bytes with the accumulator keeps the engine's order of reads and writes.
  const uint64_t h = static_cast<uint64_t>(roi.height), srcRow = static_cast<uint64_t>(srcBytes) * roi.width;
  auto clear = [&](const void* p, int32_t step) {
    return image::apart(reinterpret_cast<const uint8_t*>(acc), accStep, 4 * static_cast<uint64_t>(roi.width),
                        static_cast<const uint8_t*>(p), step, srcRow, h);
  };
  if (!clear(s1, s1Step) || !clear(s2, s2Step)) return false;
  if (srcBytes == 1)
    region<AccOp::Product, false>(static_cast<const uint8_t*>(s1), s1Step, static_cast<const uint8_t*>(s2), s2Step,
                                  nullptr, 0, acc, accStep, roi, 0.0f, true);
  else  // 16u: the blocks without the fetches, as inPlace32f's unmasked regions (1.0-1.25 times as fast)
    region<AccOp::Product, false>(static_cast<const uint16_t*>(s1), s1Step, static_cast<const uint16_t*>(s2),
                                  s2Step, nullptr, 0, acc, accStep, roi, 0.0f, ahead == Ahead::Always);
  return true;
}

bool unmaskedBlocks(AccOp op, int srcBytes, const void* s, int32_t sStep, float* acc, int32_t accStep, Size2D roi,
                    float alpha, Ahead ahead) {
  // Paired in one process against the engine, AVX2: 64 x 64 1.2-1.3 times as fast (1.0 with the
  // fetches); 640 x 480 and 1080p 16u 1.05-1.2 with them (1.0-1.05 without), 8u sums 1.05-1.1, 8u weighted
  // updates 1.0. SSE4.2: 64 x 64 sums 1.25-1.38, weighted updates 1.03-1.05; larger regions 0.88-0.92 (16u
  // sums: the engine keeps them) and 0.98-1.02 (weighted updates) with or without the fetches.
  // The fetches start where the region moves more than 1 MiB (its source read and its accumulator read
  // and written), past the level-2 cache.
  const uint64_t h = static_cast<uint64_t>(roi.height), w = static_cast<uint64_t>(roi.width);
  const bool large = (8 + srcBytes) * w * h > (uint64_t{1} << 20);
  if (op != AccOp::Add && op != AccOp::Weighted) return false;
  if (ahead == Ahead::Decide && large && kLanes == 4 && op == AccOp::Add) return false;
  if (!image::apart(reinterpret_cast<const uint8_t*>(acc), accStep, 4 * w, static_cast<const uint8_t*>(s), sStep,
                    static_cast<uint64_t>(srcBytes) * w, h))
    return false;
  const bool far = ahead == Ahead::Always || (ahead == Ahead::Decide && large);
  const auto* s8 = static_cast<const uint8_t*>(s);
  const auto* s16 = static_cast<const uint16_t*>(s);
  if (op == AccOp::Add) {
    if (srcBytes == 1) unmaskedRegion<AccOp::Add>(s8, sStep, acc, accStep, roi, alpha, far);
    else unmaskedRegion<AccOp::Add>(s16, sStep, acc, accStep, roi, alpha, far);
  } else {
    if (srcBytes == 1) unmaskedRegion<AccOp::Weighted>(s8, sStep, acc, accStep, roi, alpha, far);
    else unmaskedRegion<AccOp::Weighted>(s16, sStep, acc, accStep, roi, alpha, far);
  }
  return true;
}

bool maskedAhead16u(AccOp op, const uint16_t* s1, int32_t s1Step, const uint16_t* s2, int32_t s2Step,
                    const uint8_t* mask, int32_t maskStep, float* acc, int32_t accStep, Size2D roi, Ahead ahead) {
  // The region's bytes (its sources', the mask's and the accumulator's) against the largest data cache:
  // half of it for sums and squares, all of it for products. Below, the 64-pixel blocks of maskedBlocks
  // measured faster (paired in one process, 1920 x 1080: 1.09-1.53 times as fast with AVX2 under masks
  // of scattered zeros, of a region and of every byte set; SSE4.2 1.2-1.5 under the last two, 0.90-0.98
  // under scattered zeros); above, these took 0.80-0.98 of the blocks' time on 2560 x 1440 under the first
  // two masks (0.95-1.17 under the last) and 0.5-1.0 on 3840 x 2160. In cache the engine's 16u steps are
  // as fast. Integer sources are never NaN and their squares and products finite, so only the
  // accumulator can be a NaN and the operand order cannot choose another.
  const uint64_t px = static_cast<uint64_t>(roi.width) * static_cast<uint64_t>(roi.height);
  const bool product = op == AccOp::Product;
  const uint64_t bytes = (product ? 9 : 7) * px;
  const image::StreamRule rule{uint64_t{1} << 20, 0, product ? 0 : 1, false};
  if (ahead == Ahead::Never || (ahead == Ahead::Decide && !image::streams(image::Stream::Decide, rule, bytes, 0)))
    return false;
  switch (op) {
    case AccOp::Add:
      region<AccOp::Add, true>(s1, s1Step, s2, s2Step, mask, maskStep, acc, accStep, roi, 0.0f, true);
      break;
    case AccOp::Square:
      region<AccOp::Square, true>(s1, s1Step, s2, s2Step, mask, maskStep, acc, accStep, roi, 0.0f, true);
      break;
    case AccOp::Product:
      region<AccOp::Product, true>(s1, s1Step, s2, s2Step, mask, maskStep, acc, accStep, roi, 0.0f, true);
      break;
    default: return false;
  }
  return true;
}

}  // namespace accum
WYQ_NS_END

#endif
