// Wavelet benchmarks: one level of the two-channel filter bank, forward (32f, 8u, 16s, 16u sources) and
// inverse (32f, 8u, 16s, 16u destinations), with a two-tap pair (offsets 0) and a nine/seven-tap pair
// (offsets 3 and 2), and the Haar transform (32f, 64f, 16s with scale factor 0), against plain loops
// compiled for the build. The filter-bank rival is the polyphase loop a user writes over a whole signal:
// the source split into its even and odd samples (converted to float), then per tap one pass over every
// output of that tap's phase, accumulated in float; the samples before the block are those preceding it
// in the buffer (the rival keeps no delay line, which only favours it). wyq runs one state per size, its
// delay lines carried from call to call. A case's size is the bytes of its source (forward) or of its
// destination (inverse). The filter-bank sides differ in the rounding of their sums (wyq's in double, the
// rival's in float): each wyq state starts with the delay line the rival reads (its lead samples before
// the block, set outside the timing), so that both compute the same outputs, and the check compares them
// within the float sums' rounding on data of a bounded range, each row again on its own data. The Haar
// cases are checked to the bit.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>

#include "bench_support.h"
#include "transform_checks.h"
#include "wyq/wyqsignal.h"

namespace wyq::bench {

namespace {

// Samples ahead of every block, so that the rival's windows reach back into the buffer.
constexpr int kLead = 64;

struct Bank {
  const char* name;
  const float* low;
  int lenLow, offLow;
  const float* high;
  int lenHigh, offHigh;
};
constexpr float kHaarLow[] = {0.70710678f, 0.70710678f};
constexpr float kHaarHigh[] = {-0.70710678f, 0.70710678f};
constexpr float k97Low[] = {0.026748757f, -0.016864118f, -0.078223267f, 0.266864118f, 0.602949018f,
                            0.266864118f, -0.078223267f, -0.016864118f, 0.026748757f};
constexpr float k97High[] = {0.091271763f, -0.057543526f, -0.591271763f, 1.115087052f,
                             -0.591271763f, -0.057543526f, 0.091271763f};
constexpr Bank kBanks[] = {{"2tap", kHaarLow, 2, 0, kHaarHigh, 2, 0}, {"9tap", k97Low, 9, 3, k97High, 7, 2}};

template <class T>
T saturate(float v) {
  if constexpr (std::is_same_v<T, float>) {
    return v;
  } else {
    constexpr float lo = static_cast<float>(std::numeric_limits<T>::min());
    constexpr float hi = static_cast<float>(std::numeric_limits<T>::max());
    const float r = std::nearbyint(v);
    return static_cast<T>(r < lo ? lo : r > hi ? hi : r);
  }
}

// y[k] = sum_m h[m] x[2k - o - m], k < n, over the phases e[j] = x[2j], d[j] = x[2j + 1] (j from -kLead/2).
[[gnu::noinline]] void polyphaseDown(const float* __restrict e, const float* __restrict d, const float* h, int l,
                                     int o, float* __restrict y, int n) {
  for (int k = 0; k < n; ++k) y[k] = 0.0f;
  for (int m = 0; m < l; ++m) {
    const int t = o + m;  // x[2k - t]: even phase shifted by t/2, or odd phase by (t + 1)/2
    const float c = h[m];
    const float* s = (t & 1) ? d - (t + 1) / 2 : e - t / 2;
    for (int k = 0; k < n; ++k) y[k] += c * s[k];
  }
}

// The two phases of u (u[2q + r] = b[q - o/2], r = o & 1) filtered by g, added into the even and odd
// outputs ye, yo (p < n); b reaches back kLead samples.
[[gnu::noinline]] void polyphaseUp(const float* __restrict b, const float* g, int l, int o, float* __restrict ye,
                                   float* __restrict yo, int n) {
  const int r = o & 1;
  for (int m = 0; m < l; ++m) {
    const int s = (m + r) & 1;  // output phase this tap feeds
    const int shift = (m + r - s) / 2 + o / 2;
    const float c = g[m];
    const float* src = b - shift;
    float* y = s ? yo : ye;
    for (int p = 0; p < n; ++p) y[p] += c * src[p];
  }
}

template <class S>
[[gnu::noinline]] void split(const S* __restrict x, float* __restrict e, float* __restrict d, int n) {
  for (int j = 0; j < n; ++j) e[j] = static_cast<float>(x[2 * j]), d[j] = static_cast<float>(x[2 * j + 1]);
}

template <class D>
[[gnu::noinline]] void merge(const float* __restrict e, const float* __restrict d, D* __restrict x, int n) {
  for (int j = 0; j < n; ++j) x[2 * j] = saturate<D>(e[j]), x[2 * j + 1] = saturate<D>(d[j]);
}

template <class T>
struct Kind;
#define WYQ_WT_KIND(T, f, i, e)                                                                              \
  template <>                                                                                              \
  struct Kind<T> {                                                                                         \
    static constexpr ElemType kElem = e;                                                                   \
    static constexpr const char* kFwd = #f;                                                                \
    static constexpr const char* kInv = #i;                                                                \
    static auto fwdInit() { return wyqFunction<decltype(&wyqsWTFwdInit_##f)>("wyqsWTFwdInit_" #f); }       \
    static auto fwd() { return wyqFunction<decltype(&wyqsWTFwd_##f)>("wyqsWTFwd_" #f); }                   \
    static auto invInit() { return wyqFunction<decltype(&wyqsWTInvInit_##i)>("wyqsWTInvInit_" #i); }       \
    static auto inv() { return wyqFunction<decltype(&wyqsWTInv_##i)>("wyqsWTInv_" #i); }                   \
    static auto fwdSet() {                                                                                 \
      return wyqFunction<decltype(&wyqsWTFwdSetDlyLine_##f)>("wyqsWTFwdSetDlyLine_" #f);                   \
    }                                                                                                      \
    static auto invSet() {                                                                                 \
      return wyqFunction<decltype(&wyqsWTInvSetDlyLine_##i)>("wyqsWTInvSetDlyLine_" #i);                   \
    }                                                                                                      \
  };
WYQ_WT_KIND(Wyq32f, 32f, 32f, Elem32f)
WYQ_WT_KIND(Wyq8u, 8u32f, 32f8u, Elem8u)
WYQ_WT_KIND(Wyq16s, 16s32f, 32f16s, Elem16s)
WYQ_WT_KIND(Wyq16u, 16u32f, 32f16u, Elem16u)
#undef WYQ_WT_KIND

// A state block, 64-byte aligned, freed with its last user.
std::shared_ptr<Wyq8u> stateBlock(int32_t bytes) {
  return std::shared_ptr<Wyq8u>(static_cast<Wyq8u*>(std::aligned_alloc(64, (static_cast<size_t>(bytes) + 63) / 64 * 64)),
                                std::free);
}

// Rival scratch: the phases (with their leads) and the phase outputs.
struct Scratch {
  std::unique_ptr<float[]> e, d, ye, yo;
  explicit Scratch(int n)
      : e(new float[n + kLead]), d(new float[n + kLead]), ye(new float[n]), yo(new float[n]) {
    for (int j = 0; j < n + kLead; ++j) e[j] = d[j] = 1.0f + 0.001f * static_cast<float>(j % 97);
  }
};

// The value the rival's scratch gives its lead sample x[-q] (q > 0): odd q from the odd phase d[-(q + 1)/2],
// even q from the even phase e[-q/2], both of the scratch fill at index kLead - (q + 1)/2.
float leadSample(int q) { return 1.0f + 0.001f * static_cast<float>((kLead - (q + 1) / 2) % 97); }

// The largest magnitude of the check data of a wavelet side of type T: an integer type's range, reals in
// [-1, 1) (the forward rival's lead samples up to 1.1).
template <class T>
double checkMagnitude() {
  if constexpr (std::is_same_v<T, float>) return 1.1;
  else return std::max(-static_cast<double>(std::numeric_limits<T>::min()), double{std::numeric_limits<T>::max()});
}

// Band check data for the inverse into T: uniform over T's magnitude, so that the outputs span its range.
template <class T>
void fillBand(uint8_t* p, size_t bytes, int slot, bool) {
  fillXorshift<float>(p, bytes, slot, [](uint64_t x) {
    return static_cast<float>((static_cast<double>(x >> 11) / 4503599627370496.0 - 1) * checkMagnitude<T>());
  });
}

// How far the sides' float outputs may lie apart: every output is a sum of at most lenLow + lenHigh
// products of taps and samples, which the rival rounds once each and adds in float (at most 2 (lenLow +
// lenHigh) roundings of u = 2^-24 relative to the sum of the terms' magnitudes) and wyq rounds once (u).
double bankApart(const Bank& b, double magnitude) {
  double taps = 0;
  for (int m = 0; m < b.lenLow; ++m) taps += std::fabs(b.low[m]);
  for (int m = 0; m < b.lenHigh; ++m) taps += std::fabs(b.high[m]);
  return (2.0 * (b.lenLow + b.lenHigh) + 1) * std::ldexp(1.0, -24) * taps * magnitude;
}

// The forward case's span of each row's comparison: the low band's n float outputs of a 2n-sample source.
template <class T>
size_t lowBandBytes(size_t bytes) {
  return bytes / sizeof(T) / 2 * sizeof(Wyq32f);
}

template <class T>
void bankCases() {
  using K = Kind<T>;
  const auto fwdSize = wyqFunction<decltype(&wyqsWTFwdGetSize)>("wyqsWTFwdGetSize");
  const auto invSize = wyqFunction<decltype(&wyqsWTInvGetSize)>("wyqsWTInvGetSize");
  const auto fwdInit = K::fwdInit(), invInit = K::invInit();
  const auto fwd = K::fwd();
  const auto inv = K::inv();
  const auto fwdSet = K::fwdSet(), invSet = K::invSet();
  if (!fwdSize || !invSize || !fwdInit || !invInit || !fwd || !inv || !fwdSet || !invSet) return;
  for (const Bank& bank : kBanks) {
    // The forward check: sources over T's values (reals in [-1, 1)), both bands compared as float; each row
    // compares its low band.
    Verify fwdApart = onEachRow(differentOn<Wyq32f, T>(bankApart(bank, checkMagnitude<T>())), &lowBandBytes<T>);
    if constexpr (std::is_same_v<T, float>) fwdApart = withFill(fwdApart, &fillUnit<float>);
    // The inverse: float bands over T's magnitude; an integer output rounded from a sum that lies within
    // the rounding above (below 0.5 on this data) of the other side's lies at most 1 from it.
    const Verify invApart = withFill(
        differentOnEachRow<T>(std::is_same_v<T, float> ? bankApart(bank, checkMagnitude<T>()) : 1), &fillBand<T>);
    // Forward: 2n source samples, n outputs per channel.
    registerPair(
        std::string("WTFwd_") + K::kFwd + "/" + bank.name, "loop",
        [=](size_t bytes) {
          const int n = static_cast<int>(bytes / sizeof(T) / 2);
          int32_t sz = 0;
          fwdSize(K::kElem, bank.lenLow, bank.offLow, bank.lenHigh, bank.offHigh, &sz);
          auto st = stateBlock(sz);
          fwdInit(reinterpret_cast<WTFwdState*>(st.get()), bank.low, bank.lenLow, bank.offLow, bank.high, bank.lenHigh, bank.offHigh);
          // The delay lines hold the rival's lead samples x[-(len + O - 1)] ... x[-1], oldest first.
          float dlyLow[16], dlyHigh[16];
          const int dLow = bank.lenLow + bank.offLow - 1, dHigh = bank.lenHigh + bank.offHigh - 1;
          for (int i = 0; i < dLow; ++i) dlyLow[i] = leadSample(dLow - i);
          for (int i = 0; i < dHigh; ++i) dlyHigh[i] = leadSample(dHigh - i);
          fwdSet(reinterpret_cast<WTFwdState*>(st.get()), dlyLow, dlyHigh);
          const T* x = reinterpret_cast<const T*>(buffer(0));
          Wyq32f* lo = reinterpret_cast<Wyq32f*>(buffer(kFirstDestination));
          Wyq32f* hi = reinterpret_cast<Wyq32f*>(buffer(kFirstDestination + 1));
          return [=] { fwd(x, lo, hi, n, reinterpret_cast<WTFwdState*>(st.get())); };
        },
        [=](size_t bytes) {
          const int n = static_cast<int>(bytes / sizeof(T) / 2);
          auto sc = std::make_shared<Scratch>(n);
          const T* x = reinterpret_cast<const T*>(buffer(0));
          Wyq32f* lo = reinterpret_cast<Wyq32f*>(buffer(kFirstDestination));
          Wyq32f* hi = reinterpret_cast<Wyq32f*>(buffer(kFirstDestination + 1));
          return [=] {
            float* e = sc->e.get() + kLead;
            float* d = sc->d.get() + kLead;
            split(x, e, d, n);
            polyphaseDown(e, d, bank.low, bank.lenLow, bank.offLow, lo, n);
            polyphaseDown(e, d, bank.high, bank.lenHigh, bank.offHigh, hi, n);
          };
        },
        fwdApart, Sizes{4096, size_t{16} << 20});
    // Inverse: n samples per band, 2n outputs.
    registerPair(
        std::string("WTInv_") + K::kInv + "/" + bank.name, "loop",
        [=](size_t bytes) {
          const int n = static_cast<int>(bytes / sizeof(T) / 2);
          int32_t sz = 0;
          invSize(K::kElem, bank.lenLow, bank.offLow, bank.lenHigh, bank.offHigh, &sz);
          auto st = stateBlock(sz);
          invInit(reinterpret_cast<WTInvState*>(st.get()), bank.low, bank.lenLow, bank.offLow, bank.high, bank.lenHigh, bank.offHigh);
          const Wyq32f* lo = reinterpret_cast<const Wyq32f*>(buffer(0)) + kLead;
          const Wyq32f* hi = reinterpret_cast<const Wyq32f*>(buffer(1)) + kLead;
          // The delay lines hold the band samples the rival reads before the block, oldest first.
          const int dLow = (bank.lenLow + (bank.offLow & 1) - 1) / 2 + bank.offLow / 2;
          const int dHigh = (bank.lenHigh + (bank.offHigh & 1) - 1) / 2 + bank.offHigh / 2;
          invSet(reinterpret_cast<WTInvState*>(st.get()), lo - dLow, hi - dHigh);
          T* x = reinterpret_cast<T*>(buffer(kFirstDestination));
          return [=] { inv(lo, hi, n, x, reinterpret_cast<WTInvState*>(st.get())); };
        },
        [=](size_t bytes) {
          const int n = static_cast<int>(bytes / sizeof(T) / 2);
          auto sc = std::make_shared<Scratch>(n);
          const Wyq32f* lo = reinterpret_cast<const Wyq32f*>(buffer(0)) + kLead;
          const Wyq32f* hi = reinterpret_cast<const Wyq32f*>(buffer(1)) + kLead;
          T* x = reinterpret_cast<T*>(buffer(kFirstDestination));
          return [=] {
            float* ye = sc->ye.get();
            float* yo = sc->yo.get();
            for (int p = 0; p < n; ++p) ye[p] = yo[p] = 0.0f;
            polyphaseUp(lo, bank.low, bank.lenLow, bank.offLow, ye, yo, n);
            polyphaseUp(hi, bank.high, bank.lenHigh, bank.offHigh, ye, yo, n);
            merge(ye, yo, x, n);
          };
        },
        invApart, Sizes{4096, size_t{16} << 20});
  }
}

// Haar rivals: the definition's operations in the element precision; the 16-bit forms on exact integers,
// halved with ties to even (scale factor 0) and saturated.
template <class T>
[[gnu::noinline]] void haarFwd(const T* __restrict x, T* __restrict lo, T* __restrict hi, int pairs) {
  for (int k = 0; k < pairs; ++k) {
    if constexpr (std::is_same_v<T, Wyq16s>) {
      const int32_t s = x[2 * k] + x[2 * k + 1], d = x[2 * k + 1] - x[2 * k];
      lo[k] = static_cast<T>((s + ((s >> 1) & 1)) >> 1);
      hi[k] = static_cast<T>((d + ((d >> 1) & 1)) >> 1);
    } else {
      const T h = T(0.5) * (x[2 * k + 1] - x[2 * k]);
      hi[k] = h;
      lo[k] = x[2 * k] + h;
    }
  }
}
template <class T>
[[gnu::noinline]] void haarInv(const T* __restrict lo, const T* __restrict hi, T* __restrict x, int pairs) {
  for (int k = 0; k < pairs; ++k) {
    if constexpr (std::is_same_v<T, Wyq16s>) {
      const int32_t a = lo[k] - hi[k], b = lo[k] + hi[k];
      x[2 * k] = static_cast<T>(a < -32768 ? -32768 : a > 32767 ? 32767 : a);
      x[2 * k + 1] = static_cast<T>(b < -32768 ? -32768 : b > 32767 ? 32767 : b);
    } else {
      x[2 * k] = lo[k] - hi[k];
      x[2 * k + 1] = lo[k] + hi[k];
    }
  }
}

template <class T, class FwdFn, class InvFn>
void haarCases(const std::string& sfx, FwdFn fwd, InvFn inv) {
  if (!fwd || !inv) return;
  registerPair(
      "WTHaarFwd_" + sfx, "loop",
      [=](size_t bytes) {
        const int len = static_cast<int>(bytes / sizeof(T)) & ~1;
        const T* x = reinterpret_cast<const T*>(buffer(0));
        T* lo = reinterpret_cast<T*>(buffer(kFirstDestination));
        T* hi = reinterpret_cast<T*>(buffer(kFirstDestination + 1));
        return [=] {
          if constexpr (std::is_same_v<T, Wyq16s>) fwd(x, len, lo, hi, 0);
          else fwd(x, len, lo, hi);
        };
      },
      [=](size_t bytes) {
        const int len = static_cast<int>(bytes / sizeof(T)) & ~1;
        const T* x = reinterpret_cast<const T*>(buffer(0));
        T* lo = reinterpret_cast<T*>(buffer(kFirstDestination));
        T* hi = reinterpret_cast<T*>(buffer(kFirstDestination + 1));
        return [=] { haarFwd(x, lo, hi, len / 2); };
      },
      exactOn<T>());
  registerPair(
      "WTHaarInv_" + sfx, "loop",
      [=](size_t bytes) {
        const int len = static_cast<int>(bytes / sizeof(T)) & ~1;
        const T* lo = reinterpret_cast<const T*>(buffer(0));
        const T* hi = reinterpret_cast<const T*>(buffer(1));
        T* x = reinterpret_cast<T*>(buffer(kFirstDestination));
        return [=] {
          if constexpr (std::is_same_v<T, Wyq16s>) inv(lo, hi, x, len, 0);
          else inv(lo, hi, x, len);
        };
      },
      [=](size_t bytes) {
        const int len = static_cast<int>(bytes / sizeof(T)) & ~1;
        const T* lo = reinterpret_cast<const T*>(buffer(0));
        const T* hi = reinterpret_cast<const T*>(buffer(1));
        T* x = reinterpret_cast<T*>(buffer(kFirstDestination));
        return [=] { haarInv(lo, hi, x, len / 2); };
      },
      exactOn<T>());
}

void registerWaveletCases() {
  bankCases<Wyq32f>();
  bankCases<Wyq8u>();
  bankCases<Wyq16s>();
  bankCases<Wyq16u>();
  haarCases<Wyq32f>("32f", wyqFunction<decltype(&wyqsWTHaarFwd_32f)>("wyqsWTHaarFwd_32f"),
                    wyqFunction<decltype(&wyqsWTHaarInv_32f)>("wyqsWTHaarInv_32f"));
  haarCases<Wyq64f>("64f", wyqFunction<decltype(&wyqsWTHaarFwd_64f)>("wyqsWTHaarFwd_64f"),
                    wyqFunction<decltype(&wyqsWTHaarInv_64f)>("wyqsWTHaarInv_64f"));
  haarCases<Wyq16s>("16s_Sfs", wyqFunction<decltype(&wyqsWTHaarFwd_16s_Sfs)>("wyqsWTHaarFwd_16s_Sfs"),
                    wyqFunction<decltype(&wyqsWTHaarInv_16s_Sfs)>("wyqsWTHaarInv_16s_Sfs"));
}
const CaseSource kWaveletCases(registerWaveletCases);

}  // namespace
}  // namespace wyq::bench
