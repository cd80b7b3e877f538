// The large blocked transform: complex double orders 17..27 and float orders 18..28 (the real kinds reach
// it through their half-length transform), interleaved or split.
//
// The source is first put into bit-reversed order in the destination tile by tile (tiles of R x R
// elements, R = 32 doubles or 64 floats) through the work area. Then the level of the full order runs on
// the destination: its 2^b sub-transforms (radix-4 leaves, or levels one depth further down), each scaled
// right after its leaf when the direction's flag is set, then b/2 radix-4 passes that combine them one
// column block at a time: R rows of w elements gathered into the work area, the passes run there on the
// lane-split layout, the block scattered back. The outermost scatter of the interleaved forms turns the
// lane-split layout back into interleaved values; the split forms gather from and scatter to their planes
// at every depth.
//
// Passes (products x T formed as x.re T.re - x.im T.im, x.im T.re + x.re T.im; the inverse conjugates T and
// exchanges -i and +i): a pass with more than one group forms a = x0 + x1 T2, p = x0 - x1 T2,
// e = x2 T1 + x3 T3, f = x2 T1 - x3 T3, then y0 = a + e, y2 = a - e, y1 = p - i f, y3 = p + i f. The last
// pass of a level reads records of T1, T2 for its first half of positions and derives those of the second
// half, shifted by an eighth of the level length, as T1' = ((T1.re + T1.im) k, (T1.im - T1.re) k) with
// k = sqrt(1/2) and T2' = (T2.im, -T2.re); it forms h1 = x1 T2, e = (x2 + x3 T2) T1, f = (x2 - x3 T2) T1,
// y0 = (x0 + h1) + e, y2 = (x0 + h1) - e, y1 = (x0 - h1) - i f, y3 = (x0 - h1) + i f.
#include <string.h>

#include "signal/arith/mul.h"
#include "signal/transform/fft/fft.h"
#include "signal/transform/fft/fft_complex.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace fft {

namespace {

template <class T>
using Vt = simd::Vec<T, 16>;
template <class T>
constexpr int kV = 16 / sizeof(T);

inline void scaleBy(float s, float* p, int64_t n) { ownsMulC_32f_I(s, p, static_cast<int32_t>(n)); }
inline void scaleBy(double s, double* p, int64_t n) { ownsMulC_64f_I(s, p, static_cast<int32_t>(n)); }

// One row of bytes bytes (a multiple of 128) copied in registers: a call into the C library's copy
// started a string move per row, whose start-up cost shows at these row lengths.
inline void copyRow(char* d, const char* s, int64_t bytes) {
  using R = simd::Vec<float, simd::kFloatBytes>;
  constexpr int64_t kB = sizeof(R);
  for (int64_t o = 0; o < bytes; o += 4 * kB) {
    const R a = simd::load<R>(s + o), b = simd::load<R>(s + o + kB), c = simd::load<R>(s + o + 2 * kB),
            e = simd::load<R>(s + o + 3 * kB);
    simd::store(d + o, a);
    simd::store(d + o + kB, b);
    simd::store(d + o + 2 * kB, c);
    simd::store(d + o + 3 * kB, e);
  }
}

// Rows of rowBytes bytes from src + k strideBytes to consecutive places of work, and back.
inline void gatherRows(const void* src, void* work, int64_t strideBytes, int64_t rows, int64_t rowBytes) {
  const char* s = static_cast<const char*>(src);
  char* w = static_cast<char*>(work);
  for (int64_t k = 0; k < rows; ++k) copyRow(w + k * rowBytes, s + k * strideBytes, rowBytes);
}
inline void scatterRows(void* dst, const void* work, int64_t strideBytes, int64_t rows, int64_t rowBytes) {
  char* d = static_cast<char*>(dst);
  const char* w = static_cast<const char*>(work);
  for (int64_t k = 0; k < rows; ++k) copyRow(d + k * strideBytes, w + k * rowBytes, rowBytes);
}

// The twiddle product of complex operands of vector lanes.
template <bool Inv, class V>
inline Cx<V> cmul(Cx<V> x, Cx<V> t) {
  if constexpr (!Inv) return {x.re * t.re - x.im * t.im, x.im * t.re + x.re * t.im};
  else return {x.re * t.re + x.im * t.im, x.im * t.re - x.re * t.im};
}
// The passes carry two butterflies per register where the build's registers have 32 bytes: the one at p
// and the one d values further on (records dr values further on), the same lane operations as one.
template <class T>
using Wt = simd::Vec<T, simd::kFloatBytes>;
template <class T>
constexpr int kP = simd::kFloatBytes / 16;
template <class X, class T>
inline Cx<X> ldw(const T* p, int64_t d) {
  Cx<X> v;
  loadParts(p, d, v.re, v.im);
  return v;
}
template <class X, class T>
inline void stw(T* p, int64_t d, Cx<X> v) {
  storeParts(p, d, v.re, v.im);
}
// p - i f and p + i f (forward); exchanged in the inverse.
template <bool Inv, class X, class T>
inline void rotPair(Cx<X> p, Cx<X> f, T* y1, T* y3, int64_t d) {
  const Cx<X> minusI{p.re + f.im, p.im - f.re}, plusI{p.re - f.im, p.im + f.re};
  stw(y1, d, Inv ? plusI : minusI);
  stw(y3, d, Inv ? minusI : plusI);
}
// The last pass's butterfly of V positions (two sets d values apart in a 32-byte register) with twiddles
// t1, t2.
template <bool Inv, class X, class T>
inline void lastButterfly(T* p0, int64_t s, Cx<X> t1, Cx<X> t2, int64_t d) {
  T* p1 = p0 + 2 * s;
  T* p2 = p1 + 2 * s;
  T* p3 = p2 + 2 * s;
  const Cx<X> x0 = ldw<X>(p0, d), x1 = ldw<X>(p1, d), x2 = ldw<X>(p2, d), x3 = ldw<X>(p3, d);
  const Cx<X> h1 = cmul<Inv>(x1, t2), x3t = cmul<Inv>(x3, t2);
  const Cx<X> e = cmul<Inv>(x2 + x3t, t1), f = cmul<Inv>(x2 - x3t, t1);
  const Cx<X> a = x0 + h1, p = x0 - h1;
  stw(p0, d, a + e);
  stw(p2, d, a - e);
  rotPair<Inv>(p, f, p1, p3, d);
}

// A level's data: interleaved (lane-split between the leaves and the outermost scatter) or two planes.
template <class T>
struct Inter {
  T* d;
  Inter at(int64_t e) const { return {d + 2 * e}; }
  template <bool Inv>
  void leaf(const FftHeader<T>* h, int64_t g, T* work, bool scaled) const {
    radix4Plain<T, Inv>(d, static_cast<int32_t>(g), h->twdTab, work, 0);
    if (scaled) scaleBy(h->scale, d, 2 * g);
  }
  void gather(T* work, int64_t stride, int64_t rows, int64_t width) const {
    gatherRows(d, work, 2 * stride * sizeof(T), rows, 2 * width * sizeof(T));
  }
  void scatter(const T* work, int64_t stride, int64_t rows, int64_t width, bool outer) const {
    if (!outer) {
      scatterRows(d, work, 2 * stride * sizeof(T), rows, 2 * width * sizeof(T));
      return;
    }
    for (int64_t k = 0; k < rows; ++k) {
      T* o = d + 2 * k * stride;
      const T* w = work + 2 * k * width;
      for (int64_t e = 0; e < width; e += kV<T>)
        simd::interleaveStore(o + 2 * e, simd::load<Vt<T>>(w + 2 * e), simd::load<Vt<T>>(w + 2 * e + kV<T>));
    }
  }
};
template <class T>
struct Planes {
  T* re;
  T* im;
  Planes at(int64_t e) const { return {re + e, im + e}; }
  template <bool Inv>
  void leaf(const FftHeader<T>* h, int64_t g, T* work, bool scaled) const {
    radix4PlainSplit<T, Inv>(re, im, static_cast<int32_t>(g), h->twdTab, work);
    if (scaled) {
      scaleBy(h->scale, re, g);
      scaleBy(h->scale, im, g);
    }
  }
  void gather(T* work, int64_t stride, int64_t rows, int64_t width) const {
    for (int64_t k = 0; k < rows; ++k) {
      const T* r = re + k * stride;
      const T* i = im + k * stride;
      T* w = work + 2 * k * width;
      for (int64_t e = 0; e < width; e += kV<T>) {
        simd::store(w + 2 * e, simd::load<Vt<T>>(r + e));
        simd::store(w + 2 * e + kV<T>, simd::load<Vt<T>>(i + e));
      }
    }
  }
  void scatter(const T* work, int64_t stride, int64_t rows, int64_t width, bool) const {
    for (int64_t k = 0; k < rows; ++k) {
      T* r = re + k * stride;
      T* i = im + k * stride;
      const T* w = work + 2 * k * width;
      for (int64_t e = 0; e < width; e += kV<T>) {
        simd::store(r + e, simd::load<Vt<T>>(w + 2 * e));
        simd::store(i + e, simd::load<Vt<T>>(w + 2 * e + kV<T>));
      }
    }
  }
};

// The level of order L at depth D, in place on data (bit-reversed in, natural order out). The plan has at
// most two levels: the sub-transforms of an inner level are always leaves.
template <bool Inv, int D, class T, class Form>
void level(const FftHeader<T>* h, const Form& data, int L, T* work, bool scaled) {
  using Plan = LargePlan<T>;
  const int b = Plan::blk(L);
  const int64_t rows = int64_t{1} << b, g = int64_t{1} << (L - b), w = int64_t{1} << (Plan::buf(L) - b);
  for (int64_t r = 0; r < rows; ++r) {
    if constexpr (D == 0) {
      if (L - b > Plan::kLeafMax) {
        level<Inv, 1>(h, data.at(r * g), L - b, work, scaled);
        continue;
      }
    }
    data.at(r * g).template leaf<Inv>(h, g, work, scaled);
  }
  const T* tw = h->stepTwdTab[D];
  for (int64_t i = 0; i < g / w; ++i) {
    const Form col = data.at(i * w);
    col.gather(work, g, rows, w);
    for (int c = 0; c < b / 2; ++c)
      tw = fact4Pass<T, Inv>(work, w << (2 * c), rows >> (2 * (c + 1)), tw);
    col.scatter(work, g, rows, w, D == 0);
  }
}

// Tiled bit reversal of n elements of eb bytes viewed as R rows of n/R: tile b (columns b R .. b R + R - 1)
// lands transposed and 2s-bit reversed on tile rev(b). With the large table (part, inTile) the tile is
// reversed in the buffer by the pair table of order 2s and its partner column is part[b]. At the lowest
// large order the spec holds the radix-4 table instead (word i = 2 rev_(m-2)(i)), which gives the partner
// column; the tile is then reversed as it is written out: output row r' is the buffer's column rs[r']
// read in the row order rs (rs[c] = rev_s(c)). Either way the source is read in runs of R elements
// (a permutation through the radix-4 table at this order reads lines scattered over the whole array).
template <int Eb>
struct Tiles {
  int64_t n, R;
  const int32_t* part;    // partner offsets, or the radix-4 table when inTile is null
  const int32_t* inTile;  // pair table of order 2s, or null
  char* work;
  int partShift;   // radix-4 table: rev_(m-2s)(b) = (part[b] / 2) >> partShift
  int32_t rs[64];  // without the pair table: rev_s of 0 .. R - 1 (R <= 64)

  Tiles(int64_t n_, int s, const int32_t* table, bool pairTable, char* w)
      : n(n_), R(int64_t{1} << s), part(table), inTile(pairTable ? table + n_ / (R * R) : nullptr), work(w),
        partShift(2 * s - 2), rs{} {
    if (pairTable) return;
    for (int64_t c = 0; c < R; ++c)
      for (int k = 0; k < s; ++k) rs[c] |= static_cast<int32_t>(((c >> k) & 1) << (s - 1 - k));
  }
  int64_t tiles() const { return n / (R * R); }
  int64_t partner(int64_t b) const { return inTile ? part[b] : ((part[b] >> 1) >> partShift) * R; }
  // Tile column col into buf; the rows of the tile at column next (none when next < 0) are fetched into
  // the cache meanwhile (the rows lie far apart, which the hardware's stream detection does not follow).
  void load(const char* from, int64_t col, char* buf, int64_t next) const {
    const int64_t stride = n / R * Eb, row = R * Eb;
    for (int64_t k = 0; k < R; ++k) {
      copyRow(buf + k * row, from + k * stride + col * Eb, row);
      if (next >= 0)
        for (int64_t o = 0; o < row; o += 64) __builtin_prefetch(from + k * stride + next * Eb + o);
    }
    if (inTile) bitRev1Blk<Eb>(buf, static_cast<int32_t>(R * R), inTile);
  }
  // buf to tile column col; the rows of the tile at column next (none when next < 0) are fetched for
  // writing meanwhile.
  void put(char* to, int64_t col, const char* buf, int64_t next) const {
    const int64_t stride = n / R * Eb, row = R * Eb;
    for (int64_t r = 0; r < R; ++r) {
      char* o = to + r * stride + col * Eb;
      if (inTile) {
        copyRow(o, buf + r * row, row);
      } else {
        const char* c = buf + rs[r] * Eb;
        for (int64_t k = 0; k < R; ++k) memcpy(o + k * Eb, c + rs[k] * row, Eb);
      }
      if (next >= 0)
        for (int64_t q = 0; q < row; q += 64) __builtin_prefetch(to + r * stride + next * Eb + q, 1);
    }
  }
  void inPlace(char* p) const {
    char* second = work + R * R * Eb;
    for (int64_t b = 0; b < tiles(); ++b) {
      const int64_t tb = partner(b);
      if (b * R > tb) continue;
      load(p, b * R, work, b * R == tb ? -1 : tb);
      if (b * R == tb) {
        put(p, tb, work, -1);
        continue;
      }
      load(p, tb, second, -1);
      put(p, tb, work, -1);
      put(p, b * R, second, -1);
    }
  }
  void outOfPlace(const char* s, char* d) const {
    for (int64_t b = 0; b < tiles(); ++b) {
      const bool more = b + 1 < tiles();
      load(s, partner(b), work, more ? partner(b + 1) : -1);
      put(d, b * R, work, more ? (b + 1) * R : -1);
    }
  }
};

// Bit reversal of one array of n elements of Eb bytes from src into dst. bulk: out of place, copy the
// source first and exchange in place (sequential reads of a source far larger than the caches).
template <class T, int Eb>
void bitRevInto(const FftHeader<T>* h, const void* src, void* dst, int order, void* work, bool bulk) {
  using Plan = LargePlan<T>;
  const int64_t n = int64_t{1} << order;
  const Tiles<Eb> t(n, Plan::kTileBits, h->bitRevTab, order >= Plan::kTileOrder, static_cast<char*>(work));
  char* d = static_cast<char*>(dst);
  if (src == dst) {
    t.inPlace(d);
  } else if (!bulk) {
    t.outOfPlace(static_cast<const char*>(src), d);
  } else {
    // Chunks of 64 MiB.
    constexpr int64_t kChunk = int64_t{1} << 26;
    const char* s = static_cast<const char*>(src);
    for (int64_t o = 0; o < n * Eb; o += kChunk) memcpy(d + o, s + o, static_cast<size_t>(kChunk));
    t.inPlace(d);
  }
}

// From this order on the interleaved out-of-place reversal copies in bulk first.
template <class T>
constexpr int kBulkOrder = sizeof(T) == 8 ? 22 : 23;

// sqrt(1/2) of the last pass.
template <class T>
constexpr T kSqrtHalf = sizeof(T) == 8 ? static_cast<T>(0.7071067811865476) : static_cast<T>(0.70710677f);

}  // namespace

template <class T, bool Inv>
const T* fact4Pass(T* w, int64_t s, int64_t groups, const T* tw) {
  using X = Wt<T>;
  constexpr int V = kV<T>, P = kP<T>;
  // s >= 16 here, so a run of positions always splits into pairs of groups (t, t + V).
  if (groups > 1) {
    for (int64_t q = 0; q < groups; ++q) {
      const T* r = tw;
      for (int64_t t = 0; t < s; t += P * V, r += 6 * P * V) {
        T* p0 = w + 2 * (4 * s * q + t);
        T* p1 = p0 + 2 * s;
        T* p2 = p1 + 2 * s;
        T* p3 = p2 + 2 * s;
        const Cx<X> t1 = ldw<X>(r, 6 * V), t2 = ldw<X>(r + 2 * V, 6 * V), t3 = ldw<X>(r + 4 * V, 6 * V);
        const Cx<X> x0 = ldw<X>(p0, 2 * V), x1 = cmul<Inv>(ldw<X>(p1, 2 * V), t2);
        const Cx<X> x2 = cmul<Inv>(ldw<X>(p2, 2 * V), t1), x3 = cmul<Inv>(ldw<X>(p3, 2 * V), t3);
        const Cx<X> a = x0 + x1, p = x0 - x1, e = x2 + x3, f = x2 - x3;
        stw(p0, 2 * V, a + e);
        stw(p2, 2 * V, a - e);
        rotPair<Inv>(p, f, p1, p3, 2 * V);
      }
    }
    return tw + 6 * s;
  }
  const int64_t half = s / 2;
  const X k = simd::splat<X>(kSqrtHalf<T>);
  const T* r = tw;
  for (int64_t t = 0; t < half; t += P * V, r += 4 * P * V) {
    const Cx<X> t1 = ldw<X>(r, 4 * V), t2 = ldw<X>(r + 2 * V, 4 * V);
    lastButterfly<Inv>(w + 2 * t, s, t1, t2, 2 * V);
    const Cx<X> t1s{(t1.re + t1.im) * k, (t1.im - t1.re) * k}, t2s{t2.im, -t2.re};
    lastButterfly<Inv>(w + 2 * (t + half), s, t1s, t2s, 2 * V);
  }
  return tw + 2 * s;
}

template <class T, bool Inv>
void fftLarge(const FftHeader<T>* h, const T* src, T* dst, int order, T* work) {
  bitRevInto<T, 2 * sizeof(T)>(h, src, dst, order, work, order >= kBulkOrder<T>);
  level<Inv, 0>(h, Inter<T>{dst}, order, work, Inv ? h->scaleInv : h->scaleFwd);
}

template <class T, bool Inv>
void fftLargeSplit(const FftHeader<T>* h, const T* srcRe, const T* srcIm, T* dstRe, T* dstIm, int order,
                   T* work) {
  bitRevInto<T, sizeof(T)>(h, srcRe, dstRe, order, work, false);
  bitRevInto<T, sizeof(T)>(h, srcIm, dstIm, order, work, false);
  level<Inv, 0>(h, Planes<T>{dstRe, dstIm}, order, work, Inv ? h->scaleInv : h->scaleFwd);
}

#define WYQ_LARGE(T, Inv)                                                                               \
  template const T* fact4Pass<T, Inv>(T*, int64_t, int64_t, const T*);                                  \
  template void fftLarge<T, Inv>(const FftHeader<T>*, const T*, T*, int, T*);                           \
  template void fftLargeSplit<T, Inv>(const FftHeader<T>*, const T*, const T*, T*, T*, int, T*);
WYQ_LARGE(double, false)
WYQ_LARGE(double, true)
WYQ_LARGE(float, false)
WYQ_LARGE(float, true)
#undef WYQ_LARGE

}  // namespace fft
WYQ_NS_END
