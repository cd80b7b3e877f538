// The tables of the DFT spec: base table, direct tables, recombination tables, and the mixed-radix plan
// (factor list, stage records, twiddles, block offsets, work size).
#include <string.h>

#include "signal/math/scalar_math.h"
#include "signal/transform/dft/dft.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace dft {

template <class T>
Cplx<T>* initBaseTable(int32_t N, Cplx<T>* p) {
  // Only the first part of the circle is computed; the rest are exact mirrors (bit copies, sign flips).
  const double step = 6.283185307179586 / N;
  auto put = [&](int32_t k) {
    const double a = k * step;
    p[k].re = static_cast<T>(wyqsCosOne(a));
    p[k].im = static_cast<T>(-wyqsSinOne(a));
  };
  const int32_t half = N / 2;
  if (N % 2 == 1) {
    for (int32_t k = 0; k <= half; ++k) put(k);
  } else {
    const int32_t q = N / 4;
    if (N % 4 == 0) {
      const int32_t e = N / 8;
      for (int32_t k = 0; k <= e; ++k) put(k);
      for (int32_t k = e + 1; k <= q; ++k) p[k] = Cplx<T>{-p[q - k].im, -p[q - k].re};
    } else {
      for (int32_t k = 0; k <= q; ++k) put(k);
    }
    for (int32_t k = q + 1; k <= half; ++k) p[k] = Cplx<T>{-p[half - k].re, p[half - k].im};
  }
  for (int32_t k = half + 1; k < N; ++k) p[k] = Cplx<T>{p[N - k].re, -p[N - k].im};
  return p + N;
}

template <class T>
Wyq8u* initDirTable(int32_t n, const Cplx<T>* base, int32_t B, Wyq8u* dst) {
  Cplx<T>* d = reinterpret_cast<Cplx<T>*>(alignUp64(dst));
  const int32_t s = B / n;
  for (int32_t k = 0; k < n; ++k) d[k] = base[int64_t{k} * s];
  int32_t* w = reinterpret_cast<int32_t*>(d + n);
  for (int32_t t = 0; t < 2 * n; ++t) w[t] = 2 * (t % n);
  return reinterpret_cast<Wyq8u*>(w + 2 * n);
}

template <class T>
Wyq8u* initRecTable(bool inverse, int32_t N, const Cplx<T>* base, Wyq8u* dst) {
  const int32_t L = (N + 3) / 4;
  T* t = reinterpret_cast<T*>(alignUp64(dst));
  auto t0 = [&](int32_t k) { return inverse ? base[k].re : static_cast<T>(T(0.5) * base[k].re); };
  auto t1 = [&](int32_t k) {
    return inverse ? base[k].im : static_cast<T>(0.5 * static_cast<double>(base[k].im) + 0.5);
  };
  if (sizeof(T) == 8) {
    const int32_t blocks = (L + 1) / 2;
    for (int32_t b = 0; b < blocks; ++b) {
      t[4 * b] = t0(2 * b + 1), t[4 * b + 1] = t0(2 * b + 2);
      t[4 * b + 2] = t1(2 * b + 1), t[4 * b + 3] = t1(2 * b + 2);
    }
    return reinterpret_cast<Wyq8u*>(t) + L * 16 + 16;
  }
  for (int32_t k = 1; k <= L; ++k) t[2 * (k - 1)] = t0(k), t[2 * (k - 1) + 1] = t1(k);
  return reinterpret_cast<Wyq8u*>(t + 2 * L);
}

template <class T>
bool factorise(int32_t n, DftStage* st, int32_t* lastStage) {
  using Lim = Limits<T>;
  int32_t K = 0, rest = n;
  auto append = [&](int32_t f) {
    if (f == 3 && K == 1 && st[0].factor == 2) st[0].factor = 6;  // a lone 2 and a 3 merge into 6
    else st[K++].factor = f;
  };
  while (rest % 4 == 0) st[K++].factor = 4, rest /= 4;
  if (rest % 2 == 0) {
    // The 2 stands first; the list keeps its count of 4s.
    st[K].factor = 4;
    st[0].factor = 2;
    ++K;
    rest /= 2;
  }
  if (rest >= 9) {
    int32_t d = 3;
    for (;;) {
      if (rest < d * d) break;
      if (rest % d == 0) {
        append(d);
        rest /= d;
        continue;
      }
      d += 2;
      if (d > Lim::maxDivisor) return false;
    }
  }
  if (K < 1) return false;
  if (rest > (Lim::wide(n) ? Lim::wideLeftover : Lim::narrowLeftover)) return false;
  append(rest);  // a leftover 3 after a lone 2 merges, and the list is one shorter
  *lastStage = K - 2;
  return true;
}

namespace {

// Steps shared by the size query and the builder: reorder, counts, depth-first blocks.
template <class T>
int32_t arrange(DftStage* st, int32_t lastStage, int32_t n) {
  if (lastStage >= 0 && st[1].factor == 4 && st[0].factor != 6) {
    st[0].factor *= 4;
    for (int32_t k = 1; k <= lastStage; ++k) st[k].factor = st[k + 1].factor;
    st[lastStage + 1].factor = 0;
    --lastStage;
  }
  const int32_t f0 = st[0].factor;
  if (f0 == 2 || f0 == 4 || f0 == 6 || f0 == 8 || f0 == 16) {
    st[0].factor = st[lastStage + 1].factor;
    st[lastStage + 1].factor = f0;
  }
  int32_t groups = 1, rest = n;
  for (int32_t k = 0; k <= lastStage + 1; ++k) {
    rest /= st[k].factor;
    st[k].groups = groups;
    st[k].subLen = rest;
    groups *= st[k].factor;
  }
  st[lastStage + 1].subLen = 1;
  st[0].localGroups = 1;
  for (int32_t k = 0; k < lastStage; ++k) {
    st[k + 1].localGroups = int64_t{st[k].factor} * st[k].subLen > Limits<T>::depthLimit
                                ? 1
                                : st[k].localGroups * st[k].factor;
  }
  return lastStage;
}

inline bool bigOdd(int32_t f) { return f > 13 && (f & 1); }

template <class T>
int32_t extraOf(int32_t f, int32_t l) {
  if (f <= 13) return 0;
  if (sizeof(T) == 8) return l % 2 == 0 ? 2 * f : 0;
  return l % 4 == 0 ? 4 * f : 0;
}

}  // namespace

template <class T>
void primeFactSizes(const DftStage* stages, int32_t lastStage, int32_t n, int64_t* specBytes,
                    int64_t* workBytes) {
  DftStage st[kMaxStages];
  memcpy(st, stages, sizeof(st));
  lastStage = arrange<T>(st, lastStage, n);
  int64_t s = 0;
  int32_t R = 0, lastRoot = 0;
  const int32_t inner = st[lastStage + 1].factor;
  for (int32_t k = 0; k <= lastStage; ++k) {
    const int32_t f = st[k].factor;
    if (bigOdd(f)) {
      if (f != lastRoot) s += dirTableBytes<T>(f), lastRoot = f;
      if (f > R) R = f;
    }
    if (k == lastStage && bigOdd(inner)) {
      if (inner != lastRoot) s += dirTableBytes<T>(inner);
      if (inner > R) R = inner;
    }
    s += r64(int64_t{st[k].subLen} * f * 2 * sizeof(T));
    const int32_t x = extraOf<T>(f, st[k].subLen);
    if (x > R) R = x;
  }
  s += r64(4 * int64_t{st[lastStage].localGroups});
  *specBytes = s;
  *workBytes = (int64_t{n} + R) * 2 * sizeof(T) + 128;
}

template <class T>
void initPrimeFact(DftSpec<T>* h, int32_t n, const Cplx<T>* base, int32_t B, Wyq8u** cursor) {
  DftStage* st = h->stages;
  const int32_t last = arrange<T>(st, h->lastStage, n);
  h->lastStage = last;
  // The wide records where the complex engine takes its wide layout, in the x86-64 AVX2 build (the 32-bit
  // one keeps the narrow records: its engine compiled for both kept other NaNs where two meet). Elsewhere
  // the flag stays as the header's clearing left it, 0.
  if constexpr (kWideTables) {
    constexpr int32_t kWideB = simd::kFloatBytes / static_cast<int32_t>(sizeof(T));
    h->wideTw = h->realOdd == 0 && widePlan<T>(st, last, n, kWideB) ? 1 : 0;
  }
  Wyq8u* cur = *cursor;
  int32_t R = 0, lastRoot = 0, lastRootOff = 0;
  DftStage& in = st[last + 1];
  in.groups = n / in.factor;
  for (int32_t k = 0; k <= last; ++k) {
    const int32_t f = st[k].factor, l = st[k].subLen;
    if (bigOdd(f)) {
      if (f != lastRoot) {
        cur = alignUp64(cur);
        lastRootOff = h->offsetOf(cur);
        cur = initDirTable<T>(f, base, B, cur);
        lastRoot = f;
      }
      st[k].rootTable = lastRootOff;
      if (f > R) R = f;
    }
    if (k == last && bigOdd(in.factor)) {
      if (in.factor == lastRoot) {
        in.rootTable = lastRootOff;
      } else {
        cur = alignUp64(cur);
        in.rootTable = h->offsetOf(cur);
        cur = initDirTable<T>(in.factor, base, B, cur);
      }
      if (in.factor > R) R = in.factor;
    }
    // Twiddles w_q(c) = e^(-2 pi i qc/(f l)) = base[q c g], g = B/(f l), where the stage's layout puts
    // them; the slots it leaves out stay unwritten.
    cur = alignUp64(cur);
    st[k].twiddles = h->offsetOf(cur);
    T* tw = reinterpret_cast<T*>(cur);
    const int64_t g = B / (int64_t{f} * l);
    const TwMap map = TwMap::of<T>(f, l, h->realOdd != 0, h->wideTw != 0);
    for (int32_t c = 0; c < l; ++c) {
      if (!map.has(c)) continue;
      for (int32_t q = map.j0; q < f; ++q) {
        const int64_t at = map.re(c, q);
        const Cplx<T> v = base[int64_t{q} * c * g];
        tw[at] = v.re, tw[at + map.imOff] = v.im;
      }
    }
    cur += r64(int64_t{l} * f * 2 * sizeof(T));
    const int32_t x = extraOf<T>(f, l);
    if (x > R) R = x;
  }
  // Block offsets: the mixed-radix digit reversal of the groups of one depth-first block.
  cur = alignUp64(cur);
  h->blockOffsets = h->offsetOf(cur);
  int32_t* t = reinterpret_cast<int32_t*>(cur);
  const int32_t P = st[last].localGroups;
  int32_t len = 1;
  t[0] = 0;
  for (int32_t k = last - 1; k >= 0; --k) {
    const int32_t f = st[k].factor;
    if (len < P && int64_t{len} * f <= P) {
      for (int32_t b = f - 1; b >= 0; --b)
        for (int32_t i = 0; i < len; ++i) t[b * len + i] = t[i] * f + b;
      len *= f;
    } else {
      for (int32_t i = 0; i < len; ++i) t[i] *= f;
    }
  }
  for (int32_t i = len; i < P; ++i) t[i] = 0;
  cur += r64(4 * int64_t{P});
  *cursor = cur;
  h->workSize = static_cast<int32_t>((int64_t{n} + R) * 2 * sizeof(T) + 128);
}

#define WYQ_DFT_PLAN(T)                                                                            \
  template Cplx<T>* initBaseTable<T>(int32_t, Cplx<T>*);                                           \
  template Wyq8u* initDirTable<T>(int32_t, const Cplx<T>*, int32_t, Wyq8u*);                       \
  template Wyq8u* initRecTable<T>(bool, int32_t, const Cplx<T>*, Wyq8u*);                          \
  template bool factorise<T>(int32_t, DftStage*, int32_t*);                                        \
  template void primeFactSizes<T>(const DftStage*, int32_t, int32_t, int64_t*, int64_t*);          \
  template void initPrimeFact<T>(DftSpec<T>*, int32_t, const Cplx<T>*, int32_t, Wyq8u**);
WYQ_DFT_PLAN(float)
WYQ_DFT_PLAN(double)
#undef WYQ_DFT_PLAN

}  // namespace dft
WYQ_NS_END
