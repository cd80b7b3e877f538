// Single-rate FIR filters against a long-double direct convolution: every form, the direct and transform
// paths on each side of the tap-count and length thresholds, tap counts at the layout switch and at the
// FFT length steps, every tail length, chained calls, the in-place and shared-delay-line cases, 16-bit
// rounding, the size formulas, the checks in order, and bit agreement of the direct path across builds.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "support/test_code.h"
#include "wyq/wyqsignal.h"

using namespace wyq::test;

namespace {

using LD = long double;

bool avx2Build() {
  const std::string c = WYQ_TEST_CODE;
  return c == "j8" || c == "r8";
}

// One tap/data form: components per tap and per sample, and the entries.
struct Form {
  const char* name;
  int tapComps, dataComps;
  bool dbl;
  int ttaps, tlen, ttapsWide, tlenWide;  // AlgAuto thresholds
  StatusCode (*size)(int32_t, int32_t*, int32_t*);
  StatusCode (*init)(const void*, int32_t, AlgType, Wyq8u*);
  StatusCode (*run)(const void*, void*, int32_t, const Wyq8u*, const void*, void*, Wyq8u*);
};

template <ElemType E>
StatusCode sizeOf(int32_t L, int32_t* s, int32_t* b) {
  return wyqsFIRSRGetSize(L, E, s, b);
}
#define WYQ_INIT(fn, T) [](const void* t, int32_t L, AlgType a, Wyq8u* s) { return fn(static_cast<const T*>(t), L, a, s); }
#define WYQ_RUN(fn, T)                                                                                   \
  [](const void* x, void* y, int32_t n, const Wyq8u* s, const void* ds, void* dd, Wyq8u* b) {           \
    return fn(static_cast<const T*>(x), static_cast<T*>(y), n, s, static_cast<const T*>(ds), static_cast<T*>(dd), b); \
  }

const Form kForms[] = {
    {"32f", 1, 1, false, 62, 256, 46, 256, sizeOf<Elem32f>, WYQ_INIT(wyqsFIRSRInit_32f, Wyq32f), WYQ_RUN(wyqsFIRSR_32f, Wyq32f)},
    {"32fc", 2, 2, false, 17, 256, 22, 128, sizeOf<Elem32fc>, WYQ_INIT(wyqsFIRSRInit_32fc, Wyq32fc), WYQ_RUN(wyqsFIRSR_32fc, Wyq32fc)},
    {"64f", 1, 1, true, 48, 384, 40, 384, sizeOf<Elem64f>, WYQ_INIT(wyqsFIRSRInit_64f, Wyq64f), WYQ_RUN(wyqsFIRSR_64f, Wyq64f)},
    {"64fc", 2, 2, true, 18, 256, 17, 256, sizeOf<Elem64fc>, WYQ_INIT(wyqsFIRSRInit_64fc, Wyq64fc), WYQ_RUN(wyqsFIRSR_64fc, Wyq64fc)},
    {"32f_32fc", 1, 2, false, 62, 256, 46, 128, wyqsFIRSRGetSize32f_32fc, WYQ_INIT(wyqsFIRSRInit32f_32fc, Wyq32f),
     WYQ_RUN(wyqsFIRSR32f_32fc, Wyq32fc)},
};

// Values are held as doubles and narrowed to the form's precision before use.
struct Prepared {
  const Form* f;
  int32_t L;
  std::vector<Wyq8u> spec, buf;
  std::vector<double> taps;
  Wyq8u* at;
  Prepared(const Form& form, int32_t L, AlgType alg, uint64_t seed, int misalign = 3) : f(&form), L(L) {
    int32_t s = 0, b = 0;
    EXPECT_EQ(form.size(L, &s, &b), StatusOk);
    spec.assign(s + misalign, 0);
    buf.assign(b, 0);
    at = spec.data() + misalign;
    taps.resize(static_cast<size_t>(L) * form.tapComps);
    Rng r(seed);
    for (double& t : taps) t = narrow(r.unit() * 2 - 1);
    std::vector<Wyq8u> raw = pack(taps);
    EXPECT_EQ(form.init(raw.data(), L, alg, at), StatusOk);
  }
  double narrow(double v) const { return f->dbl ? v : static_cast<double>(static_cast<float>(v)); }
  std::vector<Wyq8u> pack(const std::vector<double>& v) const {
    std::vector<Wyq8u> out(v.size() * (f->dbl ? 8 : 4));
    for (size_t i = 0; i < v.size(); ++i) {
      if (f->dbl) memcpy(&out[8 * i], &v[i], 8);
      else {
        const float x = static_cast<float>(v[i]);
        memcpy(&out[4 * i], &x, 4);
      }
    }
    return out;
  }
  std::vector<double> unpack(const std::vector<Wyq8u>& b) const {
    const size_t es = f->dbl ? 8 : 4;
    std::vector<double> v(b.size() / es);
    for (size_t i = 0; i < v.size(); ++i) {
      if (f->dbl) memcpy(&v[i], &b[8 * i], 8);
      else {
        float x;
        memcpy(&x, &b[4 * i], 4);
        v[i] = x;
      }
    }
    return v;
  }
  std::vector<double> signal(size_t samples, uint64_t seed) const {
    std::vector<double> v(samples * f->dataComps);
    Rng r(seed);
    for (double& x : v) x = narrow(r.unit() * 2 - 1);
    return v;
  }
  // y[n] = sum h[k] x[n-k], x before the block from the delay line (oldest first) or zeros.
  void reference(const std::vector<double>& x, const std::vector<double>& dly, std::vector<LD>& y,
                 std::vector<LD>& bound) const {
    const int dc = f->dataComps;
    const int64_t n = static_cast<int64_t>(x.size()) / dc, d = L - 1;
    y.assign(x.size(), 0);
    bound.assign(x.size(), 0);
    auto xs = [&](int64_t i, int c) -> LD {
      if (i >= 0) return x[i * dc + c];
      return dly.empty() ? 0 : dly[(d + i) * dc + c];
    };
    for (int64_t i = 0; i < n; ++i)
      for (int64_t k = 0; k < L; ++k) {
        const LD a = taps[k * f->tapComps], b = f->tapComps == 2 ? taps[k * 2 + 1] : 0;
        if (dc == 1) {
          y[i] += a * xs(i - k, 0);
          bound[i] += std::fabs(a * xs(i - k, 0));
        } else {
          const LD u = xs(i - k, 0), v = xs(i - k, 1);
          y[2 * i] += a * u - b * v;
          y[2 * i + 1] += a * v + b * u;
          const LD m = (std::fabs(a) + std::fabs(b)) * (std::fabs(u) + std::fabs(v));
          bound[2 * i] += m;
          bound[2 * i + 1] += m;
        }
      }
  }
  // Runs one call over x with the delay line dly (empty: null), returning outputs and the delay output.
  StatusCode run(const std::vector<double>& x, const std::vector<double>* dly, std::vector<double>& y,
                 std::vector<double>* dlyOut) {
    const int32_t n = static_cast<int32_t>(x.size() / f->dataComps);
    std::vector<Wyq8u> xb = pack(x), yb(xb.size() + 64, 0xAB), ds, dd;
    if (dly) ds = pack(*dly);
    if (dlyOut) dd.assign(static_cast<size_t>(L - 1) * f->dataComps * (f->dbl ? 8 : 4) + 64, 0xAB);
    const StatusCode st = f->run(xb.data(), yb.data(), n, at, dly ? ds.data() : nullptr,
                                 dlyOut ? dd.data() : nullptr, buf.data());
    for (size_t i = xb.size(); i < yb.size(); ++i) EXPECT_EQ(yb[i], 0xAB) << "output overrun";
    yb.resize(xb.size());
    y = unpack(yb);
    if (dlyOut) {
      for (size_t i = dd.size() - 64; i < dd.size(); ++i) EXPECT_EQ(dd[i], 0xAB) << "delay overrun";
      dd.resize(dd.size() - 64);
      *dlyOut = unpack(dd);
    }
    return st;
  }
  LD tolerance(bool fft) const {
    const LD eps = f->dbl ? 0x1p-52L : 0x1p-23L;
    return eps * (fft ? 256 : 2 * (L + 2));
  }
};

void expectNear(const Prepared& p, const std::vector<double>& got, const std::vector<LD>& want,
                const std::vector<LD>& bound, bool fft) {
  ASSERT_EQ(got.size(), want.size());
  // The transform's error follows the size of the whole window rather than of each output's terms.
  LD largest = 0;
  for (const LD b : bound) largest = std::max(largest, b);
  for (size_t i = 0; i < got.size(); ++i)
    ASSERT_LE(std::fabs(got[i] - want[i]), p.tolerance(fft) * ((fft ? largest : bound[i]) + 1e-30L)) << "at " << i;
}

// The expected delay output: last L-1 samples of old delay line followed by the block.
std::vector<double> delayAfter(const std::vector<double>& dly, const std::vector<double>& x, int32_t L, int dc) {
  const size_t d = static_cast<size_t>(L - 1) * dc;
  std::vector<double> all = dly.empty() ? std::vector<double>(d, 0.0) : dly;
  all.insert(all.end(), x.begin(), x.end());
  return std::vector<double>(all.end() - d, all.end());
}

TEST(FirSr, AgainstDirectSumEveryTail) {
  const int32_t kTaps[] = {1, 4, 5, 31, 32, 62, 63, 64, 100};
  for (const Form& f : kForms)
    for (const int32_t L : kTaps)
      for (const AlgType alg : {AlgDirect, AlgFFT}) {
        SCOPED_TRACE(::testing::Message() << f.name << " L " << L << " alg " << alg);
        Prepared p(f, L, alg, 11 + L, L % 7);
        for (int32_t n = 1; n <= 2 * 64 + 3; n += (n < 20 ? 1 : 7)) {
          const std::vector<double> x = p.signal(n, n), dly = p.signal(L - 1, 100 + n);
          std::vector<LD> want, bound;
          p.reference(x, dly, want, bound);
          std::vector<double> y, dOut;
          ASSERT_EQ(p.run(x, &dly, y, &dOut), StatusOk);
          expectNear(p, y, want, bound, alg == AlgFFT);
          EXPECT_EQ(dOut, delayAfter(dly, x, L, f.dataComps)) << "n " << n;
        }
      }
}

// The direct path's rounding in the data's precision: each output is the product with the oldest sample
// (tap h[L-1]) followed by each further product added in turn, the newest sample's last; complex products
// per tap a + ib over u + iv are (a u + (-b) v) and (a v + b u). Every length 1 ... 131, the outputs
// before and after the first L - 1 samples, bit for bit.
template <class T>
std::vector<T> directInOrder(const Prepared& p, const std::vector<T>& seq, int32_t n) {
  const Form& f = *p.f;
  const int32_t L = p.L;
  std::vector<T> y(static_cast<size_t>(n) * f.dataComps);
  for (int32_t i = 0; i < n; ++i)
    for (int c = 0; c < f.dataComps; ++c) {
      T acc = 0;
      for (int32_t j = 0; j < L; ++j) {
        const int32_t k = L - 1 - j;
        const T a = static_cast<T>(p.taps[k * f.tapComps]);
        T term;
        if (f.tapComps == 1) {
          term = a * seq[(i + j) * f.dataComps + c];
        } else {
          const T b = static_cast<T>(p.taps[k * 2 + 1]), u = seq[(i + j) * 2], v = seq[(i + j) * 2 + 1];
          term = c == 0 ? a * u + (-b) * v : a * v + b * u;
        }
        acc = j == 0 ? term : acc + term;
      }
      y[static_cast<size_t>(i) * f.dataComps + c] = acc;
    }
  return y;
}

// lengths: every length 1 ... 131 unless given; noDelay: no delay line (zeros).
template <class T>
void expectDirectBits(const Form& f, int32_t L, const std::vector<int32_t>& lengths = {}, bool noDelay = false) {
  Prepared p(f, L, AlgDirect, 31 + L);
  const int dc = f.dataComps;
  std::vector<int32_t> ns = lengths;
  if (ns.empty())
    for (int32_t n = 1; n <= 2 * 64 + 3; ++n) ns.push_back(n);
  // The input and the delay line each flush against a no-access page at one end or the other; the
  // lengths move the input's start through every alignment.
  for (Guard g : {Guard::After, Guard::Before}) {
    GuardedArena xSide, dSide;
    for (const int32_t n : ns) {
      guardNote("FIR SR direct %s, L %d, n %d, %s", f.name, L, n, g == Guard::After ? "arrays ending at a page"
                                                                                 : "arrays starting after a page");
      const std::vector<double> x = p.signal(n, n);
      const std::vector<double> dly = noDelay ? std::vector<double>((L - 1) * dc, 0.0) : p.signal(L - 1, 200 + n);
      std::vector<T> seq;
      for (const double v : dly) seq.push_back(static_cast<T>(v));
      for (const double v : x) seq.push_back(static_cast<T>(v));
      const std::vector<T> want = directInOrder<T>(p, seq, n);
      const std::vector<T> xv(seq.begin() + dly.size(), seq.end()), dv(seq.begin(), seq.begin() + dly.size());
      const T* xs = xSide.place(xv, g);
      const T* ds = L > 1 && !noDelay ? dSide.place(dv, g) : nullptr;
      SentinelBuffer<T> y(x.size(), (n * sizeof(T)) % 64);
      ASSERT_EQ(f.run(xs, y.data(), n, p.at, ds, nullptr, p.buf.data()), StatusOk);
      EXPECT_TRUE(y.intact());
      ASSERT_EQ(0, memcmp(y.data(), want.data(), want.size() * sizeof(T))) << "n " << n;
    }
  }
}

TEST(FirSr, DirectPathRoundsInTapOrder) {
  for (const Form& f : kForms)
    for (const int32_t L : {1, 5, 31, 45, 100}) {
      SCOPED_TRACE(::testing::Message() << f.name << " L " << L);
      if (f.dbl) expectDirectBits<double>(f, L);
      else expectDirectBits<float>(f, L);
    }
}

// Long double filters lay a block of up to 256 outputs across the lanes and walk the taps in chunks: tap
// counts at the lower bound and at a chunk's end and past it, lengths below one register of lanes each,
// every tail past one block, several blocks, blocks of 35 to 42 outputs a lane (rows split into groups of
// seven and six, every row count mod 6; the lanes' rows cross from the delay line into the block at
// different entries), with and without a delay line.
TEST(FirSr, LongDoubleFiltersAcrossLanesRoundInTapOrder) {
  const Form& f = kForms[2];
  std::vector<int32_t> ns;
  for (int32_t n = 1; n <= 40; ++n) ns.push_back(n);
  for (int32_t n = 256 - 13; n <= 256 + 13; ++n) ns.push_back(n);
  for (int32_t s = 35; s <= 42; ++s)
    for (const int32_t n : {4 * s - 1, 4 * s}) ns.push_back(n);
  for (const int32_t n : {511, 512, 513, 700}) ns.push_back(n);
  for (const int32_t L : {64, 65, 193, 194, 387, 450})
    for (const bool noDelay : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "L " << L << (noDelay ? " no delay line" : ""));
      expectDirectBits<double>(f, L, ns, noDelay);
    }
}

// A sum of zero products is -0 when every product is -0 and +0 as soon as one is +0, but toward -infinity
// the other way round: -0 as soon as one product is -0. Taps of one sign over zeros, with a -0 sample every
// so often, give -0 exactly where an output's window holds (or, rounding down, lacks) a -0 sample. Tap
// counts with a chunk's remainder, one block of lanes and more.
TEST(FirSr, LongDoubleFiltersOfZerosKeepTheSumsSign) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> mag(0.25, 2.0);
  for (const bool down : {false, true})
    for (const int32_t L : {64, 129, 200})
      for (const int32_t n : {256, 300}) {
        SCOPED_TRACE(::testing::Message() << "L " << L << " n " << n << (down ? " rounding down" : ""));
        int32_t specSize = 0, bufSize = 0;
        ASSERT_EQ(wyqsFIRSRGetSize(L, Elem64f, &specSize, &bufSize), StatusOk);
        std::vector<Wyq8u> spec(specSize), buf(bufSize);
        std::vector<double> taps(L), x(n, 0.0), y(n);
        // Negative taps make a +0 sample's product -0 (the delay line's zeros too); rounding down, positive
        // taps keep every product +0 but a -0 sample's.
        for (double& t : taps) t = down ? mag(rng) : -mag(rng);
        for (int32_t i = 0; i < n; i += 97) x[i] = -0.0;
        ASSERT_EQ(wyqsFIRSRInit_64f(taps.data(), L, AlgDirect, spec.data()), StatusOk);
        if (down) std::fesetround(FE_DOWNWARD);
        const StatusCode st = wyqsFIRSR_64f(x.data(), y.data(), n, spec.data(), nullptr, nullptr, buf.data());
        std::fesetround(FE_TONEAREST);
        ASSERT_EQ(st, StatusOk);
        for (int32_t i = 0; i < n; ++i) {
          bool negZeroIn = false;
          for (int32_t k = 0; k < L && k <= i; ++k) negZeroIn |= std::signbit(x[i - k]);
          ASSERT_EQ(y[i], 0.0) << "at " << i;
          ASSERT_EQ(std::signbit(y[i]), down ? negZeroIn : !negZeroIn) << "at " << i;
        }
      }
}

// Long double filters with a NaN anywhere (taps, delay line or block) keep the direct kernel, whose compiled
// operand order decides which payload survives where two NaNs meet: one call over n outputs gives the bytes
// of the same outputs made in calls of 15 samples, chained through the delay line (calls too short for the
// lanes). Two NaNs of other payloads and signs a case, at random places in every register of the scans;
// lengths whose rows all go to the eight-sum walk and lengths whose rows go to the compiled groups, whose
// operand order differs from the direct kernel's where two NaNs meet.
// The AVX2 build only: in the others the direct kernel's surviving payload depends on where a call starts
// (so on how the block is split), and the pieces are no reference there.
TEST(FirSr, LongDoubleFiltersWithNaNsKeepTheDirectKernel) {
  if (std::string(WYQ_TEST_CODE) != "j8") GTEST_SKIP() << "payloads follow the split in " << WYQ_TEST_CODE;
  if (wyq::test::librarySanitized()) GTEST_SKIP() << "the sanitizer build orders its unpinned sums otherwise";
  std::mt19937_64 rng(135);
  const auto nanOf = [&rng] {
    const uint64_t bits = 0x7ff8000000000000ull | (rng() & 0x0007ffffffffffffull) | (rng() & 1 ? 1ull << 63 : 0);
    double v;
    memcpy(&v, &bits, sizeof v);
    return v;
  };
  std::uniform_real_distribution<double> val(-1.0, 1.0);
  for (const int32_t L : {64, 129})
    for (const int32_t n : {36, 100, 255, 256}) {
      int32_t specSize = 0, bufSize = 0;
      ASSERT_EQ(wyqsFIRSRGetSize(L, Elem64f, &specSize, &bufSize), StatusOk);
      std::vector<Wyq8u> spec(specSize), buf(bufSize);
      for (int trial = 0; trial < 120; ++trial) {
        std::vector<double> taps(L), dly(L - 1), x(n);
        for (double& v : taps) v = val(rng);
        for (double& v : dly) v = val(rng);
        for (double& v : x) v = val(rng);
        // The second NaN in the block, the first in the taps, the delay line or the block.
        const int where = trial % 3;
        if (where == 0) taps[rng() % L] = nanOf();
        else if (where == 1) dly[rng() % (L - 1)] = nanOf();
        else x[rng() % n] = nanOf();
        x[rng() % n] = nanOf();
        SCOPED_TRACE(::testing::Message() << "L " << L << " n " << n << " trial " << trial);
        ASSERT_EQ(wyqsFIRSRInit_64f(taps.data(), L, AlgDirect, spec.data()), StatusOk);
        std::vector<double> whole(n), pieces(n), d1 = dly, d2 = dly;
        ASSERT_EQ(wyqsFIRSR_64f(x.data(), whole.data(), n, spec.data(), d1.data(), d1.data(), buf.data()), StatusOk);
        for (int32_t at = 0; at < n; at += 15) {
          const int32_t m = n - at < 15 ? n - at : 15;
          ASSERT_EQ(wyqsFIRSR_64f(x.data() + at, pieces.data() + at, m, spec.data(), d2.data(), d2.data(), buf.data()),
                    StatusOk);
        }
        ASSERT_EQ(0, memcmp(whole.data(), pieces.data(), n * sizeof(double)));
        ASSERT_EQ(0, memcmp(d1.data(), d2.data(), d1.size() * sizeof(double)));
      }
    }
}

// The real double transform path is overlap-save made of the exported steps, bit for bit: the taps'
// spectrum (forward Perm transform of the zero-padded taps, order bitsOf(L) + 1, inverse scaled), and per
// block of M = N - (L - 1) outputs the forward transform of its window of N samples (the delay line, then
// the block, zeros past the end), the Perm product with the taps' spectrum, the inverse transform, outputs
// from L - 1 on. Finite data, data with infinities and huge values (NaNs made inside the transforms) and
// data or taps with NaNs of other payloads; tap counts over several transform orders; lengths on both
// sides of the block borders, out of place and in place; input, delay line and work buffer flush against a
// no-access page at either end.
std::vector<double> overlapSaveSteps(const std::vector<double>& taps, const std::vector<double>& seq, int64_t n) {
  const int32_t L = static_cast<int32_t>(taps.size());
  int order = 1;
  while ((int32_t{1} << (order - 1)) <= L) ++order;
  const int64_t N = int64_t{1} << order, D = L - 1, M = N - D;
  int32_t specSize = 0, initSize = 0, workSize = 0;
  EXPECT_EQ(wyqsFFTGetSize_R_64f(order, FftScaleInv, HintNone, &specSize, &initSize, &workSize), StatusOk);
  std::vector<Wyq8u> specMem(specSize), init(initSize + 1), work(workSize + 64);
  FFTSpec_R_64f* spec = nullptr;
  EXPECT_EQ(wyqsFFTInit_R_64f(&spec, order, FftScaleInv, HintNone, specMem.data(), init.data()), StatusOk);
  std::vector<double> h(N, 0.0), win(N), y(n);
  std::copy(taps.begin(), taps.end(), h.begin());
  EXPECT_EQ(wyqsFFTFwd_RToPerm_64f_I(h.data(), spec, work.data()), StatusOk);
  for (int64_t at = 0; at < n; at += M) {
    for (int64_t i = 0; i < N; ++i) win[i] = at + i < static_cast<int64_t>(seq.size()) ? seq[at + i] : 0.0;
    EXPECT_EQ(wyqsFFTFwd_RToPerm_64f_I(win.data(), spec, work.data()), StatusOk);
    EXPECT_EQ(wyqsMulPerm_64f_I(h.data(), win.data(), static_cast<int32_t>(N)), StatusOk);
    EXPECT_EQ(wyqsFFTInv_PermToR_64f_I(win.data(), spec, work.data()), StatusOk);
    for (int64_t i = 0; i < M && at + i < n; ++i) y[at + i] = win[D + i];
  }
  return y;
}

TEST(FirSr, DoubleTransformPathIsTheTransformSteps) {
  const Form& f = kForms[2];
  // 0 finite; 1 infinities and huge values; 2 NaNs of random payloads and both signs in the data; 3 in the taps.
  auto fill = [](std::vector<double>& v, Rng& r, int kind) {
    for (double& x : v) {
      x = r.unit() * 2 - 1;
      if (kind == 1 && r.below(40) == 0) x = r.below(3) == 0 ? (r.below(2) ? INFINITY : -INFINITY) : (r.below(2) ? 1e306 : -1e306);
      if (kind >= 2 && r.below(60) == 0) {
        const uint64_t bits = r.next() | 0x7FF0000000000001ull;
        memcpy(&x, &bits, 8);
      }
    }
  };
  for (const int32_t L : {32, 47, 64, 129, 512, 1000})
    for (int kind = 0; kind < 4; ++kind) {
      Rng r(7 * L + kind);
      std::vector<double> taps(L);
      fill(taps, r, kind == 3 ? 2 : 0);
      Prepared p(f, L, AlgFFT, 1);
      ASSERT_EQ(f.init(taps.data(), L, AlgFFT, p.at), StatusOk);
      int order = 1;
      while ((int32_t{1} << (order - 1)) <= L) ++order;
      const int32_t M = (int32_t{1} << order) - (L - 1);
      std::vector<int32_t> ns = {1, 2, 3, 5, 9, M - 1, M, M + 1, 2 * M + 3, 3 * M - 2, 5000};
      // The work buffer of exactly its size against the page too (the call may use all of it), and once
      // 8 bytes past the page's start, where the call moves its blocks' window up to a 64-byte boundary:
      // marked bytes after its end show that nothing past it is written then.
      for (const auto& [g, shift] : {std::pair{Guard::After, 0}, {Guard::Before, 0}, {Guard::Before, 8}}) {
        GuardedArena xSide, dSide, bufSide, inPlaceSide;
        const size_t tail = shift ? 64 : 0;
        Wyq8u* buf = bufSide.room<Wyq8u>(p.buf.size() + shift + tail, g) + shift;
        memset(buf + p.buf.size(), 0xA5, tail);
        auto tailIntact = [&] {
          for (size_t i = 0; i < tail; ++i)
            if (buf[p.buf.size() + i] != 0xA5) return false;
          return true;
        };
        for (const int32_t n : ns) {
          SCOPED_TRACE(::testing::Message() << "L " << L << " kind " << kind << " n " << n << " shift " << shift);
          guardNote("FIR SR transform 64f, L %d, n %d, %s", L, n, g == Guard::After ? "arrays ending at a page"
                                                                                   : "arrays starting after a page");
          std::vector<double> seq(static_cast<size_t>(L - 1 + n));
          fill(seq, r, kind == 3 ? 0 : kind);
          const std::vector<double> want = overlapSaveSteps(taps, seq, n);
          const double* ds = dSide.place(seq.data(), L - 1, g);
          const double* xs = xSide.place(seq.data() + L - 1, n, g);
          SentinelBuffer<double> y(n, (n * 8) % 64);
          ASSERT_EQ(f.run(xs, y.data(), n, p.at, ds, nullptr, buf), StatusOk);
          EXPECT_TRUE(y.intact());
          ASSERT_TRUE(tailIntact());
          ASSERT_EQ(0, memcmp(y.data(), want.data(), want.size() * sizeof(double)));
          // In place the call filters chunks of 4096 samples, each a stream of blocks of its own.
          if (n > 4096) continue;
          double* io = inPlaceSide.place(seq.data() + L - 1, n, g);
          ASSERT_EQ(f.run(io, io, n, p.at, ds, nullptr, buf), StatusOk);
          ASSERT_TRUE(tailIntact());
          ASSERT_EQ(0, memcmp(io, want.data(), want.size() * sizeof(double)));
        }
      }
    }
}

// AlgAuto switches to the transform at the build's thresholds; both paths agree with the sum, and the
// direct path alone gives what an AlgDirect spec gives, bit for bit.
TEST(FirSr, AutoThresholds) {
  for (const Form& f : kForms) {
    const int tt = avx2Build() ? f.ttapsWide : f.ttaps, tl = avx2Build() ? f.tlenWide : f.tlen;
    for (const int32_t L : {tt - 1, tt})
      for (const int32_t n : {tl - 1, tl, 3 * tl + 5}) {
        SCOPED_TRACE(::testing::Message() << f.name << " L " << L << " n " << n);
        Prepared autoSpec(f, L, AlgAuto, 5), directSpec(f, L, AlgDirect, 5);
        const std::vector<double> x = autoSpec.signal(n, 9), dly = autoSpec.signal(L - 1, 10);
        std::vector<LD> want, bound;
        autoSpec.reference(x, dly, want, bound);
        std::vector<double> ya, yd;
        ASSERT_EQ(autoSpec.run(x, &dly, ya, nullptr), StatusOk);
        ASSERT_EQ(directSpec.run(x, &dly, yd, nullptr), StatusOk);
        const bool fft = L >= tt && n >= tl;
        expectNear(autoSpec, ya, want, bound, fft);
        if (!fft) EXPECT_EQ(ya, yd);
        else EXPECT_NE(ya, yd);  // the transform rounds otherwise somewhere in a block this long
      }
  }
}

// A long signal cut into calls of every kind of length gives the one-call result within rounding; the
// in-place forms and a shared delay line give the not-in-place results bit for bit.
TEST(FirSr, ChainedCallsAndInPlace) {
  for (const Form& f : kForms)
    for (const int32_t L : {3, 70})
      for (const AlgType alg : {AlgAuto, AlgFFT}) {
        SCOPED_TRACE(::testing::Message() << f.name << " L " << L << " alg " << alg);
        Prepared p(f, L, alg, 21);
        const int dc = f.dataComps, es = f.dbl ? 8 : 4;
        const int32_t total = 20000;
        const std::vector<double> x = p.signal(total, 1);
        std::vector<LD> want, bound;
        p.reference(x, {}, want, bound);
        std::vector<double> whole;
        ASSERT_EQ(p.run(x, nullptr, whole, nullptr), StatusOk);
        expectNear(p, whole, want, bound, true);
        // In place over the whole signal (blocks of 32 KiB of output).
        std::vector<Wyq8u> io = p.pack(x);
        ASSERT_EQ(f.run(io.data(), io.data(), total, p.at, nullptr, nullptr, p.buf.data()), StatusOk);
        expectNear(p, p.unpack(io), want, bound, true);
        // Pieces 1, 7, 992, ... with one delay line array read and written by every call.
        std::vector<Wyq8u> xb = p.pack(x), yb(xb.size()), dly(static_cast<size_t>(L - 1) * dc * es, 0);
        const int32_t pieces[] = {1, 7, 992, 5000, 3, 13997};
        int32_t at = 0;
        for (const int32_t n : pieces) {
          ASSERT_EQ(f.run(xb.data() + at * dc * es, yb.data() + at * dc * es, n, p.at, dly.data(), dly.data(),
                          p.buf.data()),
                    StatusOk);
          at += n;
        }
        ASSERT_EQ(at, total);
        expectNear(p, p.unpack(yb), want, bound, true);
        EXPECT_EQ(p.unpack(dly), delayAfter({}, x, L, dc));
        // pDst = pDlySrc: the old delay line is taken before the first output is written.
        const int32_t n = L - 1;
        std::vector<double> dl = p.signal(L - 1, 3), xs = p.signal(n, 4), ref;
        ASSERT_EQ(p.run(xs, &dl, ref, nullptr), StatusOk);
        std::vector<Wyq8u> shared = p.pack(dl), xsb = p.pack(xs);
        ASSERT_EQ(f.run(xsb.data(), shared.data(), n, p.at, shared.data(), nullptr, p.buf.data()), StatusOk);
        EXPECT_EQ(p.unpack(shared), ref);
      }
}

TEST(FirSr, SixteenBitRoundsToEvenAndSaturates) {
  for (const bool cplx : {false, true}) {
    SCOPED_TRACE(cplx ? "16sc" : "16s");
    // One tap of 0.5: 7 -> 3.5 -> 4, -5 -> -2.5 -> -2, 3 -> 1.5 -> 2; then a tap of 2: saturation.
    for (const float tap : {0.5f, 2.0f}) {
      int32_t s = 0, b = 0;
      ASSERT_EQ(wyqsFIRSRGetSize(1, cplx ? Elem32fc : Elem32f, &s, &b), StatusOk);
      std::vector<Wyq8u> spec(s), buf(b);
      const Wyq32fc ct{tap, 0};
      ASSERT_EQ(cplx ? wyqsFIRSRInit_32fc(&ct, 1, AlgAuto, spec.data()) : wyqsFIRSRInit_32f(&tap, 1, AlgAuto, spec.data()),
                StatusOk);
      const std::vector<Wyq16s> x = {7, -5, 3, 20000, -20000, 32767};
      std::vector<Wyq16s> y(x.size());
      const int32_t n = static_cast<int32_t>(cplx ? x.size() / 2 : x.size());
      ASSERT_EQ(cplx ? wyqsFIRSR_16sc(reinterpret_cast<const Wyq16sc*>(x.data()), reinterpret_cast<Wyq16sc*>(y.data()), n,
                                      spec.data(), nullptr, nullptr, buf.data())
                     : wyqsFIRSR_16s(x.data(), y.data(), n, spec.data(), nullptr, nullptr, buf.data()),
                StatusOk);
      const std::vector<Wyq16s> want = tap == 0.5f ? std::vector<Wyq16s>{4, -2, 2, 10000, -10000, 16384}
                                                   : std::vector<Wyq16s>{14, -10, 6, 32767, -32768, 32767};
      EXPECT_EQ(y, want);
    }
  }
}

// 16s against the 32f form it runs through, over several blocks and with delay lines, in place too.
TEST(FirSr, SixteenBitMatchesSinglePrecision) {
  const int32_t L = 40, n = 9000;
  int32_t s = 0, b = 0;
  ASSERT_EQ(wyqsFIRSRGetSize(L, Elem32f, &s, &b), StatusOk);
  std::vector<Wyq8u> spec(s), buf(b);
  std::vector<float> h(L);
  Rng r(3);
  for (float& t : h) t = static_cast<float>(r.unit() * 0.1 - 0.05);
  ASSERT_EQ(wyqsFIRSRInit_32f(h.data(), L, AlgDirect, spec.data()), StatusOk);
  std::vector<Wyq16s> x(n), dly(L - 1), dOut(L - 1);
  for (auto& v : x) v = static_cast<Wyq16s>(static_cast<int>(r.below(65536)) - 32768);
  for (auto& v : dly) v = static_cast<Wyq16s>(static_cast<int>(r.below(65536)) - 32768);
  std::vector<float> xf(x.begin(), x.end()), df(dly.begin(), dly.end()), yf(n);
  ASSERT_EQ(wyqsFIRSR_32f(xf.data(), yf.data(), n, spec.data(), df.data(), nullptr, buf.data()), StatusOk);
  std::vector<Wyq16s> y(n), want(n);
  ASSERT_EQ(wyqsConvert_32f16s_Sfs(yf.data(), want.data(), n, RoundNear, 0), StatusOk);
  ASSERT_EQ(wyqsFIRSR_16s(x.data(), y.data(), n, spec.data(), dly.data(), dOut.data(), buf.data()), StatusOk);
  EXPECT_EQ(y, want);
  EXPECT_EQ(dOut, std::vector<Wyq16s>(x.end() - (L - 1), x.end()));
  ASSERT_EQ(wyqsFIRSR_16s(x.data(), x.data(), n, spec.data(), dly.data(), dly.data(), buf.data()), StatusOk);
  EXPECT_EQ(x, want);
  EXPECT_EQ(dly, dOut);
}

TEST(FirSr, SizeFormulas) {
  const int64_t hdr = sizeof(void*) == 4 ? 64 : 128;
  auto a64 = [](int64_t v) { return (v + 63) / 64 * 64; };
  struct Case {
    ElemType type;
    int extraOrder, es, e;
    bool real;
  };
  for (const int32_t L : {1, 3, 31, 32, 62, 63, 64, 1000})
    for (const Case c : {Case{Elem32f, 1, 4, 4, true}, Case{Elem64f, 1, 8, 8, true}, Case{Elem32fc, 1, 8, 8, false},
                         Case{Elem64fc, 1, 16, 16, false}, Case{Elem32f, 2, 4, 8, true}}) {
      const bool mixed = c.extraOrder == 2;
      SCOPED_TRACE(::testing::Message() << "L " << L << " type " << c.type << (mixed ? " mixed" : ""));
      int order = 0;
      for (int64_t v = L; v; v >>= 1) ++order;
      order += c.extraOrder;
      int32_t fs = 0, fi = 0, fw = 0;
      if (c.type == Elem32f) wyqsFFTGetSize_R_32f(order, FftScaleInv, HintNone, &fs, &fi, &fw);
      else if (c.type == Elem64f) wyqsFFTGetSize_R_64f(order, FftScaleInv, HintNone, &fs, &fi, &fw);
      else if (c.type == Elem32fc) wyqsFFTGetSize_C_32fc(order, FftScaleInv, HintNone, &fs, &fi, &fw);
      else wyqsFFTGetSize_C_64fc(order, FftScaleInv, HintNone, &fs, &fi, &fw);
      const int64_t N = int64_t{1} << order;
      int64_t T;
      const bool wide = avx2Build();
      if (c.type == Elem32f) T = wide ? 32 * ((L + 16) / 8 * 8) : 16 * ((L + 6) / 4 * 4);
      else if (c.type == Elem64f) T = wide ? a64(32 * L) : 64 * (L / 4 + 1);
      else if (c.type == Elem32fc) T = a64(32 * L);
      else T = wide ? a64(64 * L) : a64(32 * L);
      int32_t spec = 0, buf = 0;
      ASSERT_EQ(mixed ? wyqsFIRSRGetSize32f_32fc(L, &spec, &buf) : wyqsFIRSRGetSize(L, c.type, &spec, &buf), StatusOk);
      EXPECT_EQ(spec, T + hdr + 63 + fs + N * c.es + std::max(fi, fw));
      EXPECT_EQ(buf, a64(2 * L * c.e) + a64(2 * (L - 1) * c.e) + 32768 + N * c.es + fw);
    }
}

TEST(FirSr, ChecksInOrder) {
  int32_t s = 0, b = 0;
  EXPECT_EQ(wyqsFIRSRGetSize(0, Elem32f, &s, &b), ErrSize);
  EXPECT_EQ(wyqsFIRSRGetSize(0, static_cast<ElemType>(7), nullptr, nullptr), ErrSize);
  EXPECT_EQ(wyqsFIRSRGetSize(4, static_cast<ElemType>(7), nullptr, &b), ErrDataType);
  EXPECT_EQ(wyqsFIRSRGetSize(4, Elem32f, nullptr, &b), ErrNullPointer);
  EXPECT_EQ(wyqsFIRSRGetSize(4, Elem64fc, &s, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsFIRSRGetSize32f_32fc(-1, nullptr, &b), ErrSize);
  EXPECT_EQ(wyqsFIRSRGetSize32f_32fc(4, nullptr, &b), ErrNullPointer);
  // Tap counts whose transform order is past the FFT's range, or whose sizes leave 31 bits.
  s = b = 12345;
  for (const int32_t L : {1 << 28, INT32_MAX}) {
    EXPECT_EQ(wyqsFIRSRGetSize(L, Elem32f, &s, &b), ErrTapsLength);
    EXPECT_EQ(wyqsFIRSRGetSize(L, Elem64fc, &s, &b), ErrTapsLength);
    EXPECT_EQ(wyqsFIRSRGetSize32f_32fc(L, &s, &b), ErrTapsLength);
  }
  EXPECT_EQ(s, 12345);
  EXPECT_EQ(b, 12345);

  ASSERT_EQ(wyqsFIRSRGetSize(4, Elem32f, &s, &b), StatusOk);
  std::vector<Wyq8u> spec(s, 0x5A), buf(b);
  const float h[4] = {1, 2, 3, 4};
  EXPECT_EQ(wyqsFIRSRInit_32f(h, 0, AlgType{9}, nullptr), ErrSize);
  EXPECT_EQ(wyqsFIRSRInit_32f(nullptr, 4, AlgType{9}, spec.data()), ErrNullPointer);
  EXPECT_EQ(wyqsFIRSRInit_32f(h, 4, AlgType{9}, nullptr), ErrNullPointer);
  for (const int32_t alg : {3, -1, 0x100})
    EXPECT_EQ(wyqsFIRSRInit_32f(h, 4, static_cast<AlgType>(alg), spec.data()), ErrAlgorithm);
  EXPECT_EQ(spec, std::vector<Wyq8u>(s, 0x5A)) << "spec touched on failure";
  const Wyq64fc hc[1] = {{1, 0}};
  EXPECT_EQ(wyqsFIRSRInit_64fc(hc, 1, static_cast<AlgType>(3), spec.data()), ErrAlgorithm);

  ASSERT_EQ(wyqsFIRSRInit_32f(h, 4, AlgAuto, spec.data()), StatusOk);
  float x[4] = {1, 2, 3, 4}, y[4] = {9, 9, 9, 9};
  EXPECT_EQ(wyqsFIRSR_32f(x, y, 0, nullptr, nullptr, nullptr, buf.data()), ErrNullPointer);
  EXPECT_EQ(wyqsFIRSR_32f(nullptr, y, 4, spec.data(), nullptr, nullptr, buf.data()), ErrNullPointer);
  EXPECT_EQ(wyqsFIRSR_32f(x, nullptr, 4, spec.data(), nullptr, nullptr, buf.data()), ErrNullPointer);
  EXPECT_EQ(wyqsFIRSR_32f(x, y, 4, spec.data(), nullptr, nullptr, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsFIRSR_32f(x, y, 0, spec.data(), nullptr, nullptr, buf.data()), ErrSize);
  Wyq16s xs[2] = {1, 2}, ys[2] = {7, 7};
  EXPECT_EQ(wyqsFIRSR_16s(xs, ys, -3, spec.data(), nullptr, nullptr, buf.data()), ErrSize);
  EXPECT_EQ(wyqsFIRSR_16s(xs, nullptr, 2, spec.data(), nullptr, nullptr, buf.data()), ErrNullPointer);
  EXPECT_EQ(y[0], 9);
  EXPECT_EQ(ys[0], 7);
}

// The direct path rounds in one order in every build: AlgDirect results agree bit for bit.
TEST(FirSr, BuildsAgreeOnDirectPath) {
  const int32_t L = 45, n = 333;
  std::vector<float> h(L), x(n), dly(L - 1);
  fillUniform(h.data(), h.size(), 1, -1.0f, 1.0f);
  fillUniform(x.data(), x.size(), 2, -1.0f, 1.0f);
  fillUniform(dly.data(), dly.size(), 3, -1.0f, 1.0f);
  using Size = decltype(&wyqsFIRSRGetSize);
  using Init = decltype(&wyqsFIRSRInit_32f);
  using Run = decltype(&wyqsFIRSR_32f);
  std::string error;
  std::vector<std::vector<float>> results;
  for (const Build& bld : runnableBuilds("wyqsignal", &error)) {
    auto size = reinterpret_cast<Size>(exportOf(bld, "wyqsFIRSRGetSize", &error));
    auto init = reinterpret_cast<Init>(exportOf(bld, "wyqsFIRSRInit_32f", &error));
    auto run = reinterpret_cast<Run>(exportOf(bld, "wyqsFIRSR_32f", &error));
    ASSERT_TRUE(size && init && run) << error;
    int32_t s = 0, b = 0;
    ASSERT_EQ(size(L, Elem32f, &s, &b), StatusOk);
    std::vector<Wyq8u> spec(s), buf(b);
    ASSERT_EQ(init(h.data(), L, AlgDirect, spec.data()), StatusOk);
    std::vector<float> y(n);
    ASSERT_EQ(run(x.data(), y.data(), n, spec.data(), dly.data(), nullptr, buf.data()), StatusOk);
    results.push_back(y);
  }
  ASSERT_FALSE(results.empty()) << error;
  for (size_t i = 1; i < results.size(); ++i) EXPECT_EQ(results[i], results[0]) << "build " << i;
}

// Init lays the taps out (repeated, reversed or both, by form and count) and copies them for the
// spectrum: the taps flush against a no-access page at both ends, every count 1 .. 70, every form, both
// paths, with the same output as a spec built from an ordinary array.
TEST(FirSr, InitReadsOnlyTheTaps) {
  for (Guard g : {Guard::After, Guard::Before}) {
    GuardedArena side;
    for (const Form& f : kForms)
      for (const AlgType alg : {AlgDirect, AlgFFT})
        for (int32_t L = 1; L <= 70; ++L) {
          guardNote("FIR SR Init %s, %d taps, %s, %s", f.name, L, alg == AlgDirect ? "direct" : "FFT",
                    g == Guard::After ? "taps ending at a page" : "taps starting after a page");
          Prepared plain(f, L, alg, 90 + L, 0);
          std::vector<Wyq8u> spec(plain.spec.size());
          ASSERT_EQ(f.init(side.place(plain.pack(plain.taps), g), L, alg, spec.data()), StatusOk) << L;
          const std::vector<Wyq8u> x = plain.pack(plain.signal(24, 100 + L));
          std::vector<Wyq8u> y[2] = {std::vector<Wyq8u>(x.size()), std::vector<Wyq8u>(x.size())};
          ASSERT_EQ(f.run(x.data(), y[0].data(), 24, spec.data(), nullptr, nullptr, plain.buf.data()), StatusOk);
          ASSERT_EQ(f.run(x.data(), y[1].data(), 24, plain.at, nullptr, nullptr, plain.buf.data()), StatusOk);
          EXPECT_EQ(y[0], y[1]) << f.name << ", " << L << " taps";
        }
  }
}

}  // namespace
