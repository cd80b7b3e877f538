// The square-kernel bilateral filter, 8u, 32f and 64f, one channel, three interleaved or three planes:
// each destination pixel the weighted mean of the k × k window around it, a neighbour weighing its
// spatial weight (from the spec table) times exp(−q), q the squared value distance over 2σv² (zero for
// q > 35). Three channels measure the distance by the L1 norm, squared (method 2), or the L2 norm (4).
//
// Spec block (caller memory): base = the pointer rounded up to 64, nothing records the offset. Header at
// the base: form code (0/2/4 one channel 8u/32f/64f, 1/3/5 three), KW, KH, three pointers (the table as
// float, as double, and its end), σv², σs², channels and the method; the table of k·k spatial weights
// E(−(dx² + dy²) / (2σs²)), row-major, at base + 64 (float for 8u and 32f, double for 64f). The header
// holds pointers into the block, so a spec serves only where it was initialised.
//   32-bit words: form 0, KW 4, KH 8, pointers 12, 16, 20, σv² 28, σs² 36, channels 44, method 48.
//   64-bit words: form 0, KW 4, KH 8, channels 12, pointers 16, 24, 32, σv² 40, σs² 48, method 56.
//
// Borders: the window reads, outside the known block (the region widened by r on the sides whose bits
// 0x10 above, 0x20 below, 0x40 left, 0x80 right are set), the pixel the border kind gives (1 replicate,
// 3 mirror about the edge pixel bouncing between the edges, 6 the caller's constant per channel or
// plane, moved bit for bit); 0xF0, or a kernel of 1 along both axes, reads everything from memory. Rows
// lie at the byte step as passed. The work buffer is sized as the query reports but not used: windows
// reach the border through the index rule, never through stale buffer bytes.
//
// Sizes are formed in 64 bits; above 2^31 − 1 the query writes 0 and returns ErrSizeOverflow and the
// initialisation refuses the kernel before writing. 8u stores the mean rounded, ties to even as computed
// in float, saturated to 0 … 255 (NaN → 0).
#include <string.h>

#include "image/filter/bilateral/pairs.h"
#include "image/filter/bilateral/square_rows.h"
#include "image/image.h"
#include "signal/math/scalar_math.h"

WYQ_NS_BEGIN
namespace image {
namespace bilateral {
namespace {

constexpr int32_t kGauss = 100, kNormL1 = 2, kNormL2 = 4;
constexpr bool kWide = sizeof(void*) == 8;
// Header offsets of the two word sizes.
constexpr int kOffCh = kWide ? 12 : 44, kOffPf = kWide ? 16 : 12, kOffPd = kWide ? 24 : 16,
              kOffEnd = kWide ? 32 : 20, kOffVv = kWide ? 40 : 28, kOffVs = kWide ? 48 : 36,
              kOffMethod = kWide ? 56 : 48;

inline int64_t align(int64_t v, int64_t a) { return (v + a - 1) & ~(a - 1); }
inline int64_t elemSize(int32_t type) { return type == 1 ? 1 : type == 13 ? 4 : 8; }

// Strip room per plane: the larger margin strip, or a bordered copy of the whole region.
inline int64_t stripRoom(int64_t W, int64_t H, int64_t KW, int64_t KH) {
  const int64_t rx = (KW - 1) / 2, ry = (KH - 1) / 2;
  if (KW < W && KH < H) {
    int64_t m = ry ? (KH + ry - 1) * (W + KW - 1) : 0;
    if (rx) {
      const int64_t c = (KW + rx - 1) * (H + KH - 1);
      if (c > m) m = c;
    }
    return m;
  }
  return (W + KW - 1) * (H + KH - 1);
}

inline bool methodOk(int32_t ch, int32_t method) { return method == kNormL1 || (ch == 3 && method == kNormL2); }
inline bool typeOk(int32_t t) { return t == 1 || t == 13 || t == 19; }

template <class Sz>
StatusCode query(int32_t kind, int64_t w, int64_t h, int32_t k, int32_t type, int32_t ch, int32_t method, Sz* spec,
                 Sz* buf) {
  if (kind != kGauss) return ErrMode;
  if (k < 1 || !(k & 1)) return ErrMaskSize;
  if (w < 1 || h < 1) return ErrSize;
  if (!typeOk(type)) return ErrDataType;
  if (ch != 1 && ch != 3) return ErrChannels;
  if (!methodOk(ch, method)) return ErrMode;
  if (!spec || !buf) return ErrNullPointer;
  const int64_t s = elemSize(type);
  // k ≤ 2^31 − 1 and regions below 2^31 keep every product here below 2^63.
  const int64_t m = stripRoom(w, h, k, k);
  const int64_t chm = (m > INT64_MAX / 24) ? INT64_MAX : ch * s * m;
  const int64_t b = chm > INT32_MAX ? INT64_MAX : ((align(chm, 32) + 95) & ~int64_t(63)) + 63;
  if (b > INT32_MAX) {
    *buf = 0;
    return ErrSizeOverflow;
  }
  const int64_t sp = align(int64_t(k) * k * (type == 19 ? 8 : 4), 64) + 127;
  if (sp > INT32_MAX) {
    *spec = 0;
    *buf = 0;
    return ErrSizeOverflow;
  }
  *buf = static_cast<Sz>(b);
  *spec = static_cast<Sz>(sp);
  return StatusOk;
}

inline uint8_t* baseOf(uint8_t* p) {
  return reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(p) + 63) & ~uintptr_t(63));
}
inline const uint8_t* baseOf(const uint8_t* p) { return baseOf(const_cast<uint8_t*>(p)); }

StatusCode init(int32_t kind, int64_t w, int64_t h, int32_t k, int32_t type, int32_t ch, int32_t method, double vv,
                double vs, uint8_t* block) {
  if (!block) return ErrNullPointer;
  if (w < 1 || h < 1) return ErrSize;
  if (k < 1 || !(k & 1)) return ErrMaskSize;
  if (kind != kGauss) return ErrMode;
  if (!typeOk(type)) return ErrDataType;
  if (ch != 1 && ch != 3) return ErrChannels;
  if (!methodOk(ch, method)) return ErrMode;
  const int64_t t = type == 19 ? 8 : 4;
  if (align(int64_t(k) * k * t, 64) + 127 > INT32_MAX) return ErrSizeOverflow;
  uint8_t* base = baseOf(block);
  uint8_t* table = base + 64;
  uint8_t* end = table + align(int64_t(k) * k * t, 64);
  memcpy(base + 4, &k, 4);
  memcpy(base + 8, &k, 4);
  memcpy(base + kOffPf, &table, sizeof table);
  memcpy(base + kOffPd, &table, sizeof table);
  memcpy(base + kOffEnd, &end, sizeof end);
  const int64_t r = (k - 1) / 2;
  const double den = vs + vs;
  int64_t n = 0;
  for (int64_t dy = -r; dy <= r; ++dy)
    for (int64_t dx = -r; dx <= r; ++dx, ++n) {
      const double a = static_cast<double>(-(dx * dx + dy * dy)) / den;
      if (type == 19) {
        const double e = wyqsExpOne(a);
        memcpy(table + 8 * n, &e, 8);
      } else {
        const float e = wyqsExpOneF(static_cast<float>(a));
        memcpy(table + 4 * n, &e, 4);
      }
    }
  const int32_t form = (type == 1 ? 0 : type == 13 ? 2 : 4) + (ch == 3);
  memcpy(base, &form, 4);
  memcpy(base + kOffCh, &ch, 4);
  memcpy(base + kOffVv, &vv, 8);
  memcpy(base + kOffVs, &vs, 8);
  memcpy(base + kOffMethod, &method, 4);
  return StatusOk;
}

// ---- the filter ----------------------------------------------------------------------------------------

// Reflection about the ends of n lines without repeating them, bouncing for any offset.
inline int64_t mirror(int64_t x, int64_t n) {
  if (n < 2) return 0;
  const int64_t p = 2 * n - 2;
  const int64_t k = (x < 0 ? -x : x) % p;
  return k < n ? k : p - k;
}

// The rows of an 8u pair block (the 64-bit builds) go at once, or kBandRows at a time where their source
// spans more than kBandBytes, so that a band's rows stay in the cache across the block's column tiles
// (each band forms the weights its own rows read: the same results). A block refuses only by the kernel
// and the width, so the first band refuses, having written nothing, or all of them run.
constexpr int64_t kBandRows = 64, kBandBytes = int64_t(1) << 20;
inline int64_t bandOf(int64_t rows, intptr_t step) {
  return rows * (step < 0 ? -int64_t(step) : int64_t(step)) > kBandBytes ? kBandRows : rows;
}

// Layout: 1 one channel, 3 three interleaved, 0 three planes.
template <class T, int L>
struct Image {
  static constexpr int CH = L == 1 ? 1 : 3, PL = L == 0 ? 3 : 1, EL = L == 3 ? 3 : 1;
  const uint8_t* origin[3];
  intptr_t step[3];
  int64_t lo[2], hi[2];  // the known block, inclusive, in region coordinates
  int kind;
  bool direct;
  T value[3];

  // Line along one axis that position v reads, or false for the constant.
  bool map(int64_t v, int a, int64_t& out) const {
    if (v >= lo[a] && v <= hi[a]) return out = v, true;
    if (kind == BorderConst) return false;
    out = kind == BorderRepl ? (v < lo[a] ? lo[a] : hi[a]) : lo[a] + mirror(v - lo[a], hi[a] - lo[a] + 1);
    return true;
  }
  void read(int64_t x, int64_t y, T* px) const {
    int64_t mx = x, my = y;
    if (!direct && !(map(x, 0, mx) && map(y, 1, my))) {
      memcpy(px, value, sizeof(T) * CH);
      return;
    }
    for (int p = 0; p < PL; ++p)
      memcpy(px + p, rowAt(origin[p], step[p], static_cast<intptr_t>(my)) + static_cast<intptr_t>(mx) * EL * sizeof(T),
             sizeof(T) * EL);
  }
};


// 8u range weights by integer distance key (|d| for one channel, the L1 sum for three, the L2 sum of
// squares for three), filled on first use with the very expression the per-tap form evaluates: every key
// is an exact integer in float, so a table entry equals the weight computed at the tap bit for bit. The
// L2 keys reach 3 · 255² and only the first kL2Keys are kept; larger ones are computed at the tap.

template <class T, int L>
void filterAll(const Image<T, L>& im, uint8_t* const dst[3], const intptr_t dstStep[3], int64_t W, int64_t H,
               int32_t KW, int32_t KH, const uint8_t* base) {
  using A = typename std::conditional<sizeof(T) == 8, double, float>::type;
  constexpr int CH = Image<T, L>::CH, PL = Image<T, L>::PL, EL = Image<T, L>::EL;
  constexpr bool k8u = sizeof(T) == 1;
  const uint8_t* table;
  memcpy(&table, base + (sizeof(T) == 8 ? kOffPd : kOffPf), sizeof table);
  double vv;
  int32_t method;
  memcpy(&vv, base + kOffVv, 8);
  memcpy(&method, base + kOffMethod, 4);
  const A s = static_cast<A>(vv), D = s + s;
  const int64_t rx = (KW - 1) / 2, ry = (KH - 1) / 2;
  const bool l1 = method == kNormL1;
  auto expOf = [](A x) -> A {
    if constexpr (sizeof(A) == 8) return wyqsExpOne(x);
    else return wyqsExpOneF(x);
  };
  auto weightOf = [&](A q) -> A { return q > A(35) ? A(0) : expOf(-q); };
  constexpr int kKeys = !k8u ? 1 : CH == 1 ? 256 : kL2Keys;  // L1 keys use the first 766
  A keyW[kKeys];
  if constexpr (k8u)
    for (int i = 0; i < kKeys; ++i) keyW[i] = kUnset;
  // Weight of an integer key; q formed as the tap does: (d·d)/D, (e·e)/D or (Σd²)/D.
  auto keyWeight = [&](int32_t key) -> A {
    const A kf = static_cast<A>(key);
    if (CH == 3 && !l1 && key >= kKeys) return weightOf(kf / D);
    A& w = keyW[key];
    if (w == kUnset) w = weightOf(CH == 3 && !l1 ? kf / D : (kf * kf) / D);
    return w;
  };

  // One tap: the value v at window index n against the centre c; the summation order is fixed.
  auto tap = [&](const T* c, const T* v, int64_t n, A& sum, A* acc) {
    A w;
    if constexpr (k8u) {
      int32_t key;
      if constexpr (CH == 1) {
        const int32_t d = int32_t(v[0]) - int32_t(c[0]);
        key = d < 0 ? -d : d;
      } else if (l1) {
        key = 0;
        for (int i = 0; i < 3; ++i) {
          const int32_t d = int32_t(v[i]) - int32_t(c[i]);
          key += d < 0 ? -d : d;
        }
      } else {
        key = 0;
        for (int i = 0; i < 3; ++i) {
          const int32_t d = int32_t(v[i]) - int32_t(c[i]);
          key += d * d;
        }
      }
      w = keyWeight(key);
    } else {
      A q;
      if constexpr (CH == 1) {
        const A d = static_cast<A>(v[0] - c[0]);
        q = (d * d) / D;
      } else if (l1) {
        A d[3];
        for (int i = 0; i < 3; ++i) {
          const A di = static_cast<A>(v[i]) - static_cast<A>(c[i]);
          d[i] = di < 0 ? -di : di;
        }
        const A e = (d[0] + d[1]) + d[2];
        q = (e * e) / D;
      } else {
        A d[3];
        for (int i = 0; i < 3; ++i) d[i] = static_cast<A>(v[i] - c[i]);
        q = ((d[0] * d[0] + d[1] * d[1]) + d[2] * d[2]) / D;
      }
      w = weightOf(q);
    }
    A t;
    memcpy(&t, table + n * sizeof(A), sizeof(A));
    sum = sum + w * t;
    for (int i = 0; i < CH; ++i) acc[i] = acc[i] + (static_cast<A>(v[i]) * w) * t;
  };

  // The runs of pixels whose windows lie in memory go through squareRun8u and squareRunF (the same
  // operations per pixel in the same order); the 8u L1 runs with every key's weight formed up
  // front, the L2 ones sharing the lazily formed table.
  if (k8u && (CH == 1 || l1))
    for (int32_t key = 0; key < (CH == 1 ? 256 : 766); ++key) keyWeight(key);
  // The columns whose windows lie in memory: xa … xb.
  const int64_t xa = im.direct ? 0 : (im.lo[0] + rx > 0 ? im.lo[0] + rx : 0);
  const int64_t xb = im.direct ? W - 1 : (im.hi[0] - rx < W - 1 ? im.hi[0] - rx : W - 1);

  // 8u one channel, 8u three interleaved with the L1 norm, 32f one channel and 32f three channels (the last
  // three in the 64-bit builds): the rows whose windows lie in memory as one block of pairs shared between
  // pixels.
  const int64_t ya = im.direct ? 0 : (im.lo[1] + ry > 0 ? im.lo[1] + ry : 0);
  const int64_t yb = im.direct ? H - 1 : (im.hi[1] - ry < H - 1 ? im.hi[1] - ry : H - 1);
  bool block = false;
  if constexpr (k8u && CH == 1 && kWide) {
    const int64_t band = bandOf(yb - ya + 1, im.step[0]);
    if (xb >= xa && yb >= ya)
      for (int64_t y0 = ya; y0 <= yb; y0 += band) {
        const int64_t h = yb + 1 - y0 < band ? yb + 1 - y0 : band;
        block = squareBlock8uC1(rowAt(im.origin[0], im.step[0], static_cast<intptr_t>(y0)) + xa, im.step[0],
                                static_cast<intptr_t>(xb - xa + 1), static_cast<intptr_t>(h), KW, KH, keyW,
                                reinterpret_cast<const float*>(table),
                                rowAt(dst[0], dstStep[0], static_cast<intptr_t>(y0)) + xa, dstStep[0]);
        if (!block) break;
      }
  } else if constexpr (k8u && CH == 1) {
    if (xb >= xa && yb >= ya)
      block = squareBlock8uC1(rowAt(im.origin[0], im.step[0], static_cast<intptr_t>(ya)) + xa, im.step[0],
                              static_cast<intptr_t>(xb - xa + 1), static_cast<intptr_t>(yb - ya + 1), KW, KH, keyW,
                              reinterpret_cast<const float*>(table),
                              rowAt(dst[0], dstStep[0], static_cast<intptr_t>(ya)) + xa, dstStep[0]);
  } else if constexpr (k8u && L == 3 && kWide) {
    const int64_t band = bandOf(yb - ya + 1, im.step[0]);
    if (l1 && xb >= xa && yb >= ya)
      for (int64_t y0 = ya; y0 <= yb; y0 += band) {
        const int64_t h = yb + 1 - y0 < band ? yb + 1 - y0 : band;
        block = squareBlock8uC3(rowAt(im.origin[0], im.step[0], static_cast<intptr_t>(y0)) + xa * 3, im.step[0],
                                static_cast<intptr_t>(xb - xa + 1), static_cast<intptr_t>(h), KW, KH, keyW,
                                reinterpret_cast<const float*>(table),
                                rowAt(dst[0], dstStep[0], static_cast<intptr_t>(y0)) + xa * 3, dstStep[0]);
        if (!block) break;
      }
  } else if constexpr (sizeof(T) == 4 && L == 1 && kWide) {
    if (xb >= xa && yb >= ya)
      block = squareBlock32fC1(rowAt(im.origin[0], im.step[0], static_cast<intptr_t>(ya)) + xa * 4, im.step[0],
                               static_cast<intptr_t>(xb - xa + 1), static_cast<intptr_t>(yb - ya + 1), KW, KH, D,
                               reinterpret_cast<const float*>(table),
                               rowAt(dst[0], dstStep[0], static_cast<intptr_t>(ya)) + xa * 4, dstStep[0]);
  } else if constexpr (sizeof(T) == 4 && CH == 3 && kWide) {
    if (xb >= xa && yb >= ya) {
      const uint8_t* s3[3];
      uint8_t* d3[3];
      intptr_t ds3[3];
      for (int ch = 0; ch < 3; ++ch) {
        const int p = PL == 3 ? ch : 0;
        const intptr_t at = (static_cast<intptr_t>(xa) * EL + (PL == 3 ? 0 : ch)) * 4;
        s3[ch] = rowAt(im.origin[p], im.step[p], static_cast<intptr_t>(ya)) + at;
        d3[ch] = rowAt(dst[p], dstStep[p], static_cast<intptr_t>(ya)) + at;
        ds3[ch] = dstStep[p];
      }
      block = squareBlock32fC3(s3, im.step, EL, static_cast<intptr_t>(xb - xa + 1),
                               static_cast<intptr_t>(yb - ya + 1), KW, KH, D, !l1,
                               reinterpret_cast<const float*>(table), d3, ds3);
    }
  }

  for (int64_t y = 0; y < H; ++y) {
    const bool rowsIn = im.direct || (y - ry >= im.lo[1] && y + ry <= im.hi[1]);
    for (int64_t x = 0; x < W; ++x) {
      if (block && rowsIn && x == xa && xb >= xa) {
        x = xb;
        continue;
      }
      if (rowsIn && x == xa && xb >= xa && KH <= 256) {
        // Plane p's window row j at rows[p·KH + j] (one plane for packed pixels).
        const uint8_t* rows[256 * PL];
        const uint8_t* centre[PL];
        uint8_t* out[PL];
        constexpr intptr_t px = EL * intptr_t(sizeof(T));
        for (int p = 0; p < PL; ++p) {
          for (int64_t j = 0; j < KH; ++j)
            rows[p * KH + j] =
                rowAt(im.origin[p], im.step[p], static_cast<intptr_t>(y - ry + j)) + static_cast<intptr_t>(x - rx) * px;
          centre[p] = rowAt(im.origin[p], im.step[p], static_cast<intptr_t>(y)) + x * px;
          out[p] = rowAt(dst[p], dstStep[p], static_cast<intptr_t>(y)) + x * px;
        }
        const intptr_t n = static_cast<intptr_t>(xb - xa + 1);
        if constexpr (k8u) {
          const float* tf = reinterpret_cast<const float*>(table);
          float* kw = keyW;
          if constexpr (PL == 3) {
            if (l1) squareRun8u<true, 3, false, true>(rows, centre, n, KW, KH, kw, tf, out, D);
            else squareRun8u<true, 3, true, true>(rows, centre, n, KW, KH, kw, tf, out, D);
          } else if constexpr (CH == 1) {
            squareRun8u<true, 1>(rows, centre[0], n, KW, KH, kw, tf, out[0]);
          } else if (l1) {
            squareRun8u<true, 3>(rows, centre[0], n, KW, KH, kw, tf, out[0]);
          } else {
            squareRun8u<true, 3, true>(rows, centre[0], n, KW, KH, kw, tf, out[0], D);
          }
        } else {
          const A* tf = reinterpret_cast<const A*>(table);
          if constexpr (PL == 3) {
            if (l1) squareRunF<A, true, 3, false, true>(rows, centre, n, KW, KH, D, tf, out);
            else squareRunF<A, true, 3, true, true>(rows, centre, n, KW, KH, D, tf, out);
          } else if (CH == 1 || l1) {
            squareRunF<A, true, CH, false>(rows, centre[0], n, KW, KH, D, tf, out[0]);
          } else {
            squareRunF<A, true, CH, true>(rows, centre[0], n, KW, KH, D, tf, out[0]);
          }
        }
        x = xb;
        continue;
      }
      T c[3];
      im.read(x, y, c);
      A sum = 0, acc[3] = {0, 0, 0};
      int64_t n = 0;
      if (rowsIn && (im.direct || (x - rx >= im.lo[0] && x + rx <= im.hi[0]))) {
        // The whole window lies in memory: rows and columns addressed directly.
        const intptr_t col = static_cast<intptr_t>(x - rx) * EL * intptr_t(sizeof(T));
        for (int64_t dy = -ry; dy <= ry; ++dy) {
          const uint8_t* row[3];
          for (int p = 0; p < PL; ++p) row[p] = rowAt(im.origin[p], im.step[p], static_cast<intptr_t>(y + dy)) + col;
          for (int64_t i = 0; i < KW; ++i, ++n) {
            T v[3];
            for (int p = 0; p < PL; ++p) memcpy(v + p, row[p] + i * EL * intptr_t(sizeof(T)), sizeof(T) * EL);
            tap(c, v, n, sum, acc);
          }
        }
      } else {
        for (int64_t dy = -ry; dy <= ry; ++dy)
          for (int64_t dx = -rx; dx <= rx; ++dx, ++n) {
            T v[3];
            im.read(x + dx, y + dy, v);
            tap(c, v, n, sum, acc);
          }
      }
      for (int i = 0; i < CH; ++i) {
        const int p = PL == 3 ? i : 0, e = PL == 3 ? 0 : i;
        T out;
        if constexpr (k8u) out = store8u(acc[i] / sum + 0.5f);
        else out = acc[i] / sum;
        memcpy(rowAt(dst[p], dstStep[p], static_cast<intptr_t>(y)) + (static_cast<intptr_t>(x) * EL + e) * sizeof(T),
               &out, sizeof out);
      }
    }
  }
}

template <class T, int L>
StatusCode filter(const T* const src[3], const intptr_t ss[3], T* const dst[3], const intptr_t ds[3], int64_t W,
                  int64_t H, int32_t word, const T* value, const uint8_t* spec, uint8_t* buffer) {
  constexpr int CH = Image<T, L>::CH, PL = Image<T, L>::PL, EL = Image<T, L>::EL;
  if ((word & 0xF) == BorderConst && !value) return ErrNullPointer;
  if (W < 1 || H < 1) return ErrSize;
  for (int p = 0; p < PL; ++p)
    if (ss[p] < 1) return ErrStep;
  for (int p = 0; p < PL; ++p)
    if (ds[p] < W * EL * int64_t(sizeof(T))) return ErrStep;
  if (static_cast<uint32_t>(word) > 255u) return ErrBorder;
  const int kind = word & 0xF;
  if (word != 0xF0 && kind != BorderRepl && kind != BorderMirr && kind != BorderConst) return ErrBorder;
  const uint8_t* base = baseOf(spec);
  int32_t form, KW, KH;
  memcpy(&form, base, 4);
  memcpy(&KW, base + 4, 4);
  memcpy(&KH, base + 8, 4);
  if (form != (sizeof(T) == 1 ? 0 : sizeof(T) == 4 ? 2 : 4) + (CH == 3)) return ErrSpecMismatch;
  (void)buffer;
  const int64_t rx = (KW - 1) / 2, ry = (KH - 1) / 2;
  uint32_t F = word & 0xF0;
  if (rx == 0) F |= 0xC0;
  if (ry == 0) F |= 0x30;
  Image<T, L> im{};
  for (int p = 0; p < 3; ++p) {
    im.origin[p] = reinterpret_cast<const uint8_t*>(src[PL == 3 ? p : 0]);
    im.step[p] = ss[PL == 3 ? p : 0];
  }
  im.lo[0] = F & 0x40 ? -rx : 0, im.hi[0] = F & 0x80 ? W - 1 + rx : W - 1;
  im.lo[1] = F & 0x10 ? -ry : 0, im.hi[1] = F & 0x20 ? H - 1 + ry : H - 1;
  im.kind = kind;
  im.direct = F == 0xF0;
  if (kind == BorderConst && !im.direct) memcpy(im.value, value, sizeof(T) * CH);
  uint8_t* d[3];
  intptr_t dstep[3];
  for (int p = 0; p < 3; ++p) {
    d[p] = reinterpret_cast<uint8_t*>(dst[PL == 3 ? p : 0]);
    dstep[p] = ds[PL == 3 ? p : 0];
  }
  filterAll<T, L>(im, d, dstep, W, H, KW, KH, base);
  return StatusOk;
}

template <class T, int L>
StatusCode packed(const T* src, intptr_t ss, T* dst, intptr_t ds, int64_t W, int64_t H, int32_t word, const T* value,
                  const uint8_t* spec, uint8_t* buffer) {
  if (!src || !dst || !spec || !buffer) return ErrNullPointer;
  const T* s3[3] = {src, src, src};
  T* d3[3] = {dst, dst, dst};
  const intptr_t ss3[3] = {ss, ss, ss}, ds3[3] = {ds, ds, ds};
  return filter<T, L>(s3, ss3, d3, ds3, W, H, word, value, spec, buffer);
}

template <class T>
StatusCode planar(const T* const src[3], const intptr_t ss[3], T* const dst[3], const intptr_t ds[3], int64_t W,
                  int64_t H, int32_t word, const T* value, const uint8_t* spec, uint8_t* buffer) {
  if (!src || !dst || !spec || !buffer) return ErrNullPointer;
  for (int p = 0; p < 3; ++p)
    if (!src[p]) return ErrNullPointer;
  if (!ss) return ErrNullPointer;
  for (int p = 0; p < 3; ++p)
    if (!dst[p]) return ErrNullPointer;
  if (!ds) return ErrNullPointer;
  return filter<T, 0>(src, ss, dst, ds, W, H, word, value, spec, buffer);
}

}  // namespace
}  // namespace bilateral
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::bilateral;

extern "C" StatusCode WYQ_FN(wyqiFilterBilateralGetBufferSize_L)(int32_t kind, Size2D_L roi, int32_t k,
                                                                  ElemType type, int32_t channels, int32_t method,
                                                                  intptr_t* specSize, intptr_t* bufferSize) {
  return query(kind, roi.width, roi.height, k, type, channels, method, specSize, bufferSize);
}
WYQ_CHECK_SIGNATURE(wyqiFilterBilateralGetBufferSize_L);

// Through the wide form with variables of its own: a null caller pointer is refused whatever that form
// returned, and the caller's sizes change only on success.
extern "C" StatusCode WYQ_FN(wyqiFilterBilateralGetBufferSize)(int32_t kind, Size2D roi, int32_t k, ElemType type,
                                                                int32_t channels, int32_t method, int32_t* specSize,
                                                                int32_t* bufferSize) {
  intptr_t s = 0, b = 0;
  const StatusCode st = query(kind, roi.width, roi.height, k, type, channels, method, &s, &b);
  if (!specSize || !bufferSize) return ErrNullPointer;
  if (st == StatusOk) {
    *specSize = static_cast<int32_t>(s);
    *bufferSize = static_cast<int32_t>(b);
  }
  return st;
}
WYQ_CHECK_SIGNATURE(wyqiFilterBilateralGetBufferSize);

extern "C" StatusCode WYQ_FN(wyqiFilterBilateralInit_L)(int32_t kind, Size2D_L roi, int32_t k, ElemType type,
                                                         int32_t channels, int32_t method, Wyq64f valSquareSigma,
                                                         Wyq64f posSquareSigma, Wyq8u* spec) {
  return init(kind, roi.width, roi.height, k, type, channels, method, valSquareSigma, posSquareSigma, spec);
}
WYQ_CHECK_SIGNATURE(wyqiFilterBilateralInit_L);

extern "C" StatusCode WYQ_FN(wyqiFilterBilateralInit)(int32_t kind, Size2D roi, int32_t k, ElemType type,
                                                       int32_t channels, int32_t method, Wyq64f valSquareSigma,
                                                       Wyq64f posSquareSigma, Wyq8u* spec) {
  return init(kind, roi.width, roi.height, k, type, channels, method, valSquareSigma, posSquareSigma, spec);
}
WYQ_CHECK_SIGNATURE(wyqiFilterBilateralInit);

#define WYQ_BILATERAL_PACKED(TY, T, CH)                                                                        \
  extern "C" StatusCode WYQ_FN(wyqiFilterBilateral_##TY##_C##CH##R_L)(                                        \
      const T* src, intptr_t ss, T* dst, intptr_t ds, Size2D_L roi, int32_t border, const T* value,          \
      const Wyq8u* spec, Wyq8u* buffer) {                                                                   \
    return packed<T, CH>(src, ss, dst, ds, roi.width, roi.height, border, value, spec, buffer);            \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(wyqiFilterBilateral_##TY##_C##CH##R_L);                                               \
  extern "C" StatusCode WYQ_FN(wyqiFilterBilateral_##TY##_C##CH##R)(                                          \
      const T* src, int32_t ss, T* dst, int32_t ds, Size2D roi, int32_t border, const T* value,              \
      const Wyq8u* spec, Wyq8u* buffer) {                                                                   \
    return packed<T, CH>(src, ss, dst, ds, roi.width, roi.height, border, value, spec, buffer);            \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(wyqiFilterBilateral_##TY##_C##CH##R);

#define WYQ_BILATERAL_PLANAR(TY, T)                                                                            \
  extern "C" StatusCode WYQ_FN(wyqiFilterBilateral_##TY##_P3R_L)(                                             \
      const T* const src[3], const intptr_t ss[3], T* const dst[3], const intptr_t ds[3], Size2D_L roi,      \
      int32_t border, const T* value, const Wyq8u* spec, Wyq8u* buffer) {                                   \
    return planar<T>(src, ss, dst, ds, roi.width, roi.height, border, value, spec, buffer);                \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(wyqiFilterBilateral_##TY##_P3R_L);                                                    \
  extern "C" StatusCode WYQ_FN(wyqiFilterBilateral_##TY##_P3R)(                                               \
      const T* const src[3], const int32_t ss[3], T* const dst[3], const int32_t ds[3], Size2D roi,          \
      int32_t border, const T* value, const Wyq8u* spec, Wyq8u* buffer) {                                   \
    if (!ss || !ds) return ErrNullPointer;                                                                  \
    const intptr_t sw[3] = {ss[0], ss[1], ss[2]}, dw[3] = {ds[0], ds[1], ds[2]};                          \
    return planar<T>(src, sw, dst, dw, roi.width, roi.height, border, value, spec, buffer);                \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(wyqiFilterBilateral_##TY##_P3R);

WYQ_BILATERAL_PACKED(8u, Wyq8u, 1)
WYQ_BILATERAL_PACKED(8u, Wyq8u, 3)
WYQ_BILATERAL_PACKED(32f, Wyq32f, 1)
WYQ_BILATERAL_PACKED(32f, Wyq32f, 3)
WYQ_BILATERAL_PACKED(64f, Wyq64f, 1)
WYQ_BILATERAL_PACKED(64f, Wyq64f, 3)
WYQ_BILATERAL_PLANAR(8u, Wyq8u)
WYQ_BILATERAL_PLANAR(32f, Wyq32f)
WYQ_BILATERAL_PLANAR(64f, Wyq64f)
