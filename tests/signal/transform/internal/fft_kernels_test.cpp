// FFT kernels and tables below the exported entries: the bit-reversal tables and permutations (block and
// pair kernels, in place and out of place, every element width), the radix-4 kernels' output layouts and
// work-buffer rule, the recombination's middle values, the short kernels' stored constants, the
// work-buffer query and the digests of every spec's tables.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "signal/math/scalar_math.h"
#include "signal/transform/fft/fft.h"
#include "signal/transform/internal/fft_entries.h"
#include "support/compare.h"
#include "support/random.h"
#include "wyq/wyqsignal.h"


using namespace wyq::WYQ_CODE;
using namespace wyq::WYQ_CODE::fft;
using namespace wyq::test;

namespace {

template <class T>
uint64_t bitsOfValue(T v) {
  uint64_t u = 0;
  std::memcpy(&u, &v, sizeof(v));
  return u;
}

uint32_t rev(uint32_t x, int bits) {
  uint32_t r = 0;
  for (int b = 0; b < bits; ++b) r |= ((x >> b) & 1u) << (bits - 1 - b);
  return r;
}

TEST(FftBitRevTables, DocumentedWords) {
  std::vector<int32_t> t(64, -1);
  int32_t* end = initTabBitRevNorm(6, t.data());
  const std::vector<int32_t> want6 = {0, 16, 8, 24, 4, 20, 12, 28, 2, 18, 10, 26, 6, 22, 14, 30, 0};
  EXPECT_EQ(std::vector<int32_t>(t.begin(), t.begin() + 17), want6);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(end) % 64, 0u);
  EXPECT_GE(end, t.data() + 17);
  std::fill(t.begin(), t.end(), -1);
  initTabBitRev(4, t.data());
  EXPECT_EQ(std::vector<int32_t>(t.begin(), t.begin() + 5), (std::vector<int32_t>{4, 8, 0, 12, 0}));
  // The large table: partner offsets rev(i) R, then the pair table of order 2s.
  std::fill(t.begin(), t.end(), -1);
  initTabBitRevLarge(6, 2, t.data());
  EXPECT_EQ(std::vector<int32_t>(t.begin(), t.begin() + 4), (std::vector<int32_t>{0, 8, 4, 12}));
  EXPECT_EQ(std::vector<int32_t>(t.begin() + 4, t.begin() + 9), (std::vector<int32_t>{4, 8, 0, 12, 0}));
}

// Every kernel against the definition p -> rev_m(p), for each element width; in place twice restores.
template <int Bytes>
void checkPermutations() {
  struct E {
    unsigned char b[Bytes];
  };
  for (int m = 0; m <= 13; ++m) {
    const uint32_t n = 1u << m;
    std::vector<E> src(n), dst(n), want(n), io;
    Rng r(m * 31 + Bytes);
    for (auto& e : src)
      for (auto& c : e.b) c = static_cast<unsigned char>(r.next());
    for (uint32_t p = 0; p < n; ++p) want[rev(p, m)] = src[p];
    const std::vector<E> keep = src;
    auto same = [&](const std::vector<E>& a, const std::vector<E>& b) {
      return std::memcmp(a.data(), b.data(), n * Bytes) == 0;
    };
    std::vector<int32_t> pair(n / 4 + 32), norm(n / 4 + 32);
    initTabBitRev(m, pair.data());
    initTabBitRevNorm(m, norm.data());
    bitRev2Blk<Bytes>(src.data(), dst.data(), n, pair.data());
    EXPECT_TRUE(same(dst, want)) << "pair, out of place, m " << m;
    if (n >= 4) {
      io = src;
      bitRev1Blk<Bytes>(io.data(), n, pair.data());
      EXPECT_TRUE(same(io, want)) << "pair, in place, m " << m;
      bitRev1Blk<Bytes>(io.data(), n, pair.data());
      EXPECT_TRUE(same(io, src));
    }
    if (n == 8 || n >= 16) {
      std::fill(dst.begin(), dst.end(), E{});
      bitRev2<Bytes>(src.data(), dst.data(), n, norm.data());
      EXPECT_TRUE(same(dst, want)) << "block, out of place, m " << m;
      io = src;
      bitRev1<Bytes>(io.data(), n, norm.data());
      EXPECT_TRUE(same(io, want)) << "block, in place, m " << m;
      bitRev1<Bytes>(io.data(), n, norm.data());
      EXPECT_TRUE(same(io, src));
    }
    EXPECT_TRUE(same(src, keep));
  }
}

TEST(FftBitRev, EveryWidthEveryOrder) {
  checkPermutations<4>();
  checkPermutations<8>();
  checkPermutations<16>();
}

// A spec built through the exported initialisation, for the kernels' tables.
template <class T>
struct Tables {
  std::vector<Wyq8u> mem, init;
  const FftHeader<T>* h = nullptr;
  explicit Tables(int order) {
    int32_t s, i, w;
    void* p = nullptr;
    if constexpr (sizeof(T) == 8) {
      EXPECT_EQ(WYQ_FN(wyqsFFTGetSize_C_64fc)(order, FftNoScale, HintNone, &s, &i, &w), StatusOk);
      mem.resize(s), init.resize(i + 1);
      EXPECT_EQ(WYQ_FN(wyqsFFTInit_C_64fc)(reinterpret_cast<FFTSpec_C_64fc**>(&p), order, FftNoScale, HintNone, mem.data(),
                                   init.data()), StatusOk);
    } else {
      EXPECT_EQ(WYQ_FN(wyqsFFTGetSize_C_32fc)(order, FftNoScale, HintNone, &s, &i, &w), StatusOk);
      mem.resize(s), init.resize(i + 1);
      EXPECT_EQ(WYQ_FN(wyqsFFTInit_C_32fc)(reinterpret_cast<FFTSpec_C_32fc**>(&p), order, FftNoScale, HintNone, mem.data(),
                                   init.data()), StatusOk);
    }
    h = static_cast<const FftHeader<T>*>(p);
  }
};

// The plain form: outMode 0 leaves the outMode 1 values in the lane-split layout; data at an 8-byte offset
// (through the work buffer) gives the same values; the Norm form, interleaved and split, agrees with bit
// reversal plus the plain form in both directions, and an out-of-place call with a 16-byte aligned dst
// leaves the work buffer alone; the forward form with output factors gives the Norm outputs times them.
template <class T, bool Inv>
void checkRadix4(int order) {
  SCOPED_TRACE(testing::Message() << "order " << order << (Inv ? " inverse" : " forward"));
  Tables<T> t(order);
  const int32_t n = 1 << order;
  constexpr int L = 16 / sizeof(T);
  std::vector<T> x(2 * n);
  fillUniform(x.data(), x.size(), 40 + order, T(-1), T(1));
  alignas(64) static T a[2 * 65536 + 8], b[2 * 65536 + 8], w[2 * 65536 + 8];
  // Norm, out of place into an aligned dst: the work buffer keeps its pattern.
  std::fill(w, w + 2 * n, T(7));
  radix4Norm<T, Inv>(x.data(), a, n, t.h->twdTab, t.h->bitRevTab, w);
  for (int i = 0; i < 2 * n; ++i) ASSERT_EQ(w[i], T(7)) << "work touched";
  // Bit reversal, then the plain form, interleaved and lane-split, aligned and not.
  bitRev2<2 * sizeof(T)>(x.data(), b, n, t.h->bitRevTab);
  std::vector<T> rev(b, b + 2 * n);
  radix4Plain<T, Inv>(b, n, t.h->twdTab, w, 1);
  EXPECT_TRUE(equalBits(a, b, 2 * n)) << "norm and plain";
  std::memcpy(b, rev.data(), 2 * n * sizeof(T));
  radix4Plain<T, Inv>(b, n, t.h->twdTab, w, 0);
  for (int e = 0; e < n; ++e) {
    ASSERT_EQ(bitsOfValue(b[2 * L * (e / L) + e % L]), bitsOfValue(a[2 * e])) << "lane-split re " << e;
    ASSERT_EQ(bitsOfValue(b[2 * L * (e / L) + L + e % L]), bitsOfValue(a[2 * e + 1])) << "lane-split im " << e;
  }
  T* u = b + 1;  // 4 or 8 bytes off 16-byte alignment
  std::memcpy(u, rev.data(), 2 * n * sizeof(T));
  radix4Plain<T, Inv>(u, n, t.h->twdTab, w, 1);
  EXPECT_TRUE(equalBits(a, u, 2 * n)) << "unaligned plain";
  if constexpr (!Inv) {
    // The forward form with a factor per output: the outputs above, each times its factor as the plain
    // complex product (every product rounded), into an aligned dst and in place at an offset.
    std::vector<T> f(2 * n), want(2 * n);
    fillUniform(f.data(), f.size(), 90 + order, T(-2), T(2));
    for (int e = 0; e < n; ++e) {
      const T ar = a[2 * e], ai = a[2 * e + 1], fr = f[2 * e], fi = f[2 * e + 1];
      T rr = fr * ar, ii = fi * ai, ir = fi * ar, ri = fr * ai;
      simd::unfused(rr, ii, ir, ri);  // at -O3 the vectoriser would fuse them into a multiply-add-subtract
      want[2 * e] = rr - ii;
      want[2 * e + 1] = ir + ri;
    }
    radix4NormTimes<T>(x.data(), b, n, t.h->twdTab, t.h->bitRevTab, w, f.data());
    EXPECT_TRUE(equalBits(want.data(), b, 2 * n)) << "times, out of place";
    std::memcpy(u, x.data(), 2 * n * sizeof(T));
    radix4NormTimes<T>(u, u, n, t.h->twdTab, t.h->bitRevTab, w, f.data());
    EXPECT_TRUE(equalBits(want.data(), u, 2 * n)) << "times, in place";
  }
  // The split form on the same values, planes in place.
  std::vector<T> re(n), im(n);
  for (int e = 0; e < n; ++e) re[e] = x[2 * e], im[e] = x[2 * e + 1];
  radix4NormSplit<T, Inv>(re.data(), im.data(), re.data(), im.data(), n, t.h->twdTab, t.h->bitRevTab, w);
  for (int e = 0; e < n; ++e) {
    ASSERT_EQ(bitsOfValue(re[e]), bitsOfValue(a[2 * e])) << "split re " << e;
    ASSERT_EQ(bitsOfValue(im[e]), bitsOfValue(a[2 * e + 1])) << "split im " << e;
  }
}

template <class T>
void checkRadix4(int order) {
  checkRadix4<T, false>(order);
  checkRadix4<T, true>(order);
}

TEST(FftRadix4, LayoutsAndWorkRule) {
  for (int order : {6, 7, 10, 11, 12, 13}) {
    checkRadix4<double>(order);
    checkRadix4<float>(order);
  }
  // The double orders whose transforms fold the bit reversal into the first stage though the tables
  // were made for a separate reversal: the folded form must give the same bits.
  checkRadix4<double>(15);
  checkRadix4<double>(16);
}

// The computed base table entry by entry: sin(2 pi k / N) up to N/8, cos(2 pi (N/4 - k) / N) above, the
// angle formed in double (rounded to float first for a float table) and given to the one-value helpers;
// nothing written past entry N/4.
template <class T>
void checkBaseTable(int order) {
  const int64_t n = int64_t{1} << order, q = n / 4, e = n / 8;
  std::vector<T> t(q + 1 + 32, T(-7));
  initTabTwdBase(order, t.data());
  const double x = 2 * 3.141592653589793 / static_cast<double>(n);
  for (int64_t k = 0; k <= q; ++k) {
    double a = static_cast<double>(k <= e ? k : q - k) * x;
    if (sizeof(T) == 4) a = static_cast<double>(static_cast<float>(a));
    const T want = static_cast<T>(k <= e ? wyqsSinOne(a) : wyqsCosOne(a));
    ASSERT_EQ(0, std::memcmp(&t[k], &want, sizeof(T))) << "order " << order << " k " << k;
  }
  for (int64_t k = q + 1; k < q + 1 + 32; ++k) ASSERT_EQ(t[k], T(-7)) << "order " << order;
}

TEST(FftTables, BaseTableEntries) {
  for (int order = 2; order <= 17; ++order) {
    checkBaseTable<double>(order);
    checkBaseTable<float>(order);
  }
}

// The tables a spec holds, digested: the header's table offsets and work size, every byte behind the
// header up to the size query's end, and the init buffer (both zero-filled first, so that a write into
// alignment padding shows). The digests are those of the tables as the earlier construction made them
// (separate sine and cosine passes, bit reversal a word at a time, recombination factors in double), per
// word size: the header's size moves the tables' alignment padding. Order 19 holds the float two-level
// recombination tables.
template <class T>
uint64_t specDigest(bool real, int order) {
  int32_t s = 0, i = 0, w = 0;
  const auto getSize = sizeof(T) == 8 ? (real ? WYQ_FN(wyqsFFTGetSize_R_64f) : WYQ_FN(wyqsFFTGetSize_C_64fc))
                                      : (real ? WYQ_FN(wyqsFFTGetSize_R_32f) : WYQ_FN(wyqsFFTGetSize_C_32fc));
  EXPECT_EQ(getSize(order, FftNoScale, HintNone, &s, &i, &w), StatusOk);
  std::vector<Wyq8u> memBuf(static_cast<size_t>(s) + 64, 0), initBuf(static_cast<size_t>(i) + 128, 0);
  Wyq8u* mem = memBuf.data() + (64 - reinterpret_cast<uintptr_t>(memBuf.data()) % 64) % 64;
  Wyq8u* init = initBuf.data() + (64 - reinterpret_cast<uintptr_t>(initBuf.data()) % 64) % 64;
  void* p = nullptr;
  StatusCode st;
  if constexpr (sizeof(T) == 8) {
    st = real ? WYQ_FN(wyqsFFTInit_R_64f)(reinterpret_cast<FFTSpec_R_64f**>(&p), order, FftNoScale, HintNone, mem, init)
              : WYQ_FN(wyqsFFTInit_C_64fc)(reinterpret_cast<FFTSpec_C_64fc**>(&p), order, FftNoScale, HintNone, mem, init);
  } else {
    st = real ? WYQ_FN(wyqsFFTInit_R_32f)(reinterpret_cast<FFTSpec_R_32f**>(&p), order, FftNoScale, HintNone, mem, init)
              : WYQ_FN(wyqsFFTInit_C_32fc)(reinterpret_cast<FFTSpec_C_32fc**>(&p), order, FftNoScale, HintNone, mem, init);
  }
  EXPECT_EQ(st, StatusOk);
  const auto* h = static_cast<const FftHeader<T>*>(p);
  uint64_t d = 0xcbf29ce484222325ull;
  const auto add = [&](const void* q, size_t n) {
    for (size_t k = 0; k < n; ++k) d = (d ^ static_cast<const Wyq8u*>(q)[k]) * 0x100000001b3ull;
  };
  const void* tabs[] = {h->bitRevTab, h->twdTab, h->realRecTab, h->ccsRecTab, h->stepTwdTab[0], h->stepTwdTab[1],
                        h->stepTwdTab[2]};
  for (const void* t : tabs) {
    const int64_t off = t ? static_cast<const Wyq8u*>(t) - reinterpret_cast<const Wyq8u*>(h) : -1;
    add(&off, sizeof(off));
  }
  add(&h->workSize, sizeof(h->workSize));
  const Wyq8u* behind = reinterpret_cast<const Wyq8u*>(h) + sizeof(FftHeader<T>);
  add(behind, static_cast<size_t>(mem + s - behind));
  add(init, static_cast<size_t>(i));
  return d;
}

TEST(FftSpec, TablesAsBuiltEntryByEntry) {
  struct Row {
    int order;
    uint64_t real32, real64, complex32, complex64;
  };
#if defined(__x86_64__)
  const Row rows[] = {
    { 0, 0x5335e60b7684f21dull, 0x5335e60b7684f21dull, 0x5335e60b7684f21dull, 0x5335e60b7684f21dull},
    { 1, 0x5335e60b7684f21dull, 0x5335e60b7684f21dull, 0x5335e60b7684f21dull, 0x5335e60b7684f21dull},
    { 2, 0x5335e60b7684f21dull, 0x5335e60b7684f21dull, 0x5335e60b7684f21dull, 0x5335e60b7684f21dull},
    { 3, 0x5335e60b7684f21dull, 0x5335e60b7684f21dull, 0x5335e60b7684f21dull, 0x5335e60b7684f21dull},
    { 4, 0x5335e60b7684f21dull, 0x5335e60b7684f21dull, 0x5335e60b7684f21dull, 0x5335e60b7684f21dull},
    { 5, 0xdc89efda6e93738full, 0x5335e60b7684f21dull, 0x5335e60b7684f21dull, 0x5335e60b7684f21dull},
    { 6, 0xacc998d8f31ed797ull, 0xd8fe2a3b4a64b535ull, 0x9449cf3fb67e9514ull, 0xf1f7c88749c5b162ull},
    { 7, 0xf54611a72d924928ull, 0x8a5efd0c6d57dd59ull, 0x72fbf8cb860c23aeull, 0x7ecd050fd58d584aull},
    { 8, 0x3e4736fc34f29919ull, 0xd178b21223416b74ull, 0x2c36b7cb96566526ull, 0x70604fdf743a0a8aull},
    { 9, 0xc1396bfff9ccc184ull, 0x39be48739d3146f0ull, 0xaf2d4c0d0950c28full, 0xb1c1148d211033bbull},
    {10, 0xd63d260bebe225b4ull, 0x28c5fb5176283253ull, 0x4b462fdb9ade0781ull, 0x263257d240b934d5ull},
    {11, 0x4304a4fe249197ddull, 0x08dd9b15c57db635ull, 0xd969831eeeaa6127ull, 0x55f3bae66bde5fe2ull},
    {12, 0xf27834badacfff0cull, 0x6b75939577b427e0ull, 0x4f059fea76931a9aull, 0x9d4414ab3e942231ull},
    {13, 0x1c69d4d4c722cb6eull, 0x4307d24f154b9fa0ull, 0x7dcaee91a506ebf0ull, 0x7313420f27a1388full},
    {14, 0x026e91715826535full, 0xf48c22bfd850af3dull, 0x382aecfe78457b1cull, 0xa77e3ac10348cfc3ull},
    {15, 0x2fe09fdf66aa3b22ull, 0xef6e12917664b8f8ull, 0x2c67b857b28581c3ull, 0x46d2055495a6ccaeull},
    {16, 0xe9ae171065b2c5c7ull, 0xf672f0dd63060933ull, 0x53624c61c8cfe469ull, 0x6edc152cf5dbb808ull},
    {17, 0xf7e6cd11e224eedaull, 0xcdc95c328426e4a0ull, 0x1030f88be3224e3dull, 0x637e3332fbc076e1ull},
    {18, 0x95977f8ea17989eaull, 0xffd6d521b284d8c6ull, 0xc154754410f08defull, 0x8d81a231ff388945ull},
    {19, 0x6e9b03b177363c2bull, 0xd8689b41f9d7b51dull, 0x751a6c8c2a594fc3ull, 0xff8c35d4e5832535ull},
  };
#else
  const Row rows[] = {
    { 0, 0x5335e60b7684f21dull, 0x5335e60b7684f21dull, 0x5335e60b7684f21dull, 0x5335e60b7684f21dull},
    { 1, 0x5335e60b7684f21dull, 0x5335e60b7684f21dull, 0x5335e60b7684f21dull, 0x5335e60b7684f21dull},
    { 2, 0x5335e60b7684f21dull, 0x5335e60b7684f21dull, 0x5335e60b7684f21dull, 0x5335e60b7684f21dull},
    { 3, 0x5335e60b7684f21dull, 0x5335e60b7684f21dull, 0x5335e60b7684f21dull, 0x5335e60b7684f21dull},
    { 4, 0x5335e60b7684f21dull, 0x5335e60b7684f21dull, 0x5335e60b7684f21dull, 0x5335e60b7684f21dull},
    { 5, 0x4f51f64a46167b2full, 0x5335e60b7684f21dull, 0x5335e60b7684f21dull, 0x5335e60b7684f21dull},
    { 6, 0x01d523bc8319c457ull, 0xa7812b6dd5129d15ull, 0x2f57826bc16f75ffull, 0xe5754a1eeafb2899ull},
    { 7, 0xc4fb02dafd5d63b9ull, 0xfbb62409ae789f6eull, 0xc72d57b3141ab186ull, 0xb30ac8098a562cb6ull},
    { 8, 0x50244384effd2ba1ull, 0xf1a7c42ca6dbc5b8ull, 0x1bed0b059474884eull, 0x1cb403810f07ad66ull},
    { 9, 0x87e513bbed2c03ccull, 0x86c975bbb19fd304ull, 0xadb99a5901c7cda7ull, 0xc86646cb80f43347ull},
    {10, 0x15cd9e79492ade0cull, 0xd5881973ea42557full, 0x3e245ac6b31f02d9ull, 0x82f45fbc7b1f1b19ull},
    {11, 0xeee6672068e20da5ull, 0xcb5e78b3ae52b5f9ull, 0xe9e34c221a545e1full, 0xc79f3276450cc4b6ull},
    {12, 0x107fa1857086eb24ull, 0x2c2f1376ebc425a4ull, 0x6840ef7ab4ff5ba2ull, 0x296868fdecf8a865ull},
    {13, 0xdbfafdfef97916c6ull, 0x5fb5fa6896a5061cull, 0xb41fe5d26cd701f8ull, 0x8f683e1150a1afa3ull},
    {14, 0x68aa91db6a6b7677ull, 0xc9de31b52d3fb2c9ull, 0x7424dfe88a4b12d4ull, 0xd970e15477e72cefull},
    {15, 0xa0630d95f8386e1aull, 0x3418679c8ff9ad84ull, 0x9b3bb80f51f9e83bull, 0x77419dabbe4190d2ull},
    {16, 0x00e7f5eb25813c7full, 0xf8817b46d0ea7327ull, 0xd06336dd1e371971ull, 0x76d73fcfb706f3d4ull},
    {17, 0xea151af3f9c2c6b2ull, 0x4748fdfe104e1cb4ull, 0x262f3a75102db215ull, 0x8b70aabca76c9015ull},
    {18, 0x56c83c390885ff22ull, 0x96b2af983d5dc4faull, 0x14ef9b99ebad0487ull, 0x6febee309e719d29ull},
    {19, 0x89d74030240f1c93ull, 0x8b121a30d12f4569ull, 0x828656cc287dd63bull, 0xc43455914b6bcbf9ull},
  };
#endif
  for (const Row& r : rows) {
    EXPECT_EQ(specDigest<float>(true, r.order), r.real32) << "real float, order " << r.order;
    EXPECT_EQ(specDigest<double>(true, r.order), r.real64) << "real double, order " << r.order;
    EXPECT_EQ(specDigest<float>(false, r.order), r.complex32) << "complex float, order " << r.order;
    EXPECT_EQ(specDigest<double>(false, r.order), r.complex64) << "complex double, order " << r.order;
  }
}

// Forward pass: X[M/2] = conj Z[M/2]; inverse pass: Y[M/2] = 2 conj X[M/2].
TEST(FftRecombine, MiddleValues) {
  for (int order : {6, 9, 12}) {
    const int32_t m = 1 << (order - 1);
    std::vector<double> base(1 << 10), rr((8 << order) + 16);
    const double* b = order <= 10 ? kFixTwiddle64f : base.data();
    if (order > 10) {
      base.resize((1 << order) / 4 + 64);
      initTabTwdBase(order, base.data());
      b = base.data();
    }
    double* cr = nullptr;
    initTabTwdRecs(order, b, order <= 10 ? 10 : order, rr.data(), &cr);
    std::vector<double> z(2 * m), y(2 * m);
    fillUniform(z.data(), z.size(), order, -1.0, 1.0);
    const double re = z[m], im = z[m + 1];
    std::vector<double> x = z;
    realRecombine(x.data(), false, m, rr.data());
    EXPECT_EQ(x[m], re);
    EXPECT_EQ(x[m + 1], -im);
    ccsRecombine(z.data(), false, y.data(), m, cr);
    EXPECT_EQ(y[m], 2 * re);
    EXPECT_EQ(y[m + 1], -2 * im);
    // Packed, in place: the same values one place down (forward) or read one place down (inverse);
    // the stores overlap the pairs still to be read.
    std::vector<double> xp = z;
    realRecombine(xp.data(), true, m, rr.data());
    for (int32_t i = 2; i < 2 * m; ++i) ASSERT_EQ(xp[i - 1], x[i]) << "order " << order << " i " << i;
    std::vector<double> yp(2 * m);
    for (int32_t i = 2; i < 2 * m; ++i) yp[i - 1] = z[i];
    ccsRecombine(yp.data(), true, yp.data(), m, cr);
    for (int32_t i = 2; i < 2 * m; ++i) ASSERT_EQ(yp[i], y[i]) << "order " << order << " i " << i;
  }
}

// The stored constants come out exactly: an impulse at index 1 of the 32-point kernels.
TEST(FftShortKernels, StoredConstants) {
  double x[64] = {}, y[64];
  x[2] = 1;
  kShort64.c[0][5](x, y);
  EXPECT_EQ(y[2], 0.9807852804032304);
  EXPECT_EQ(y[3], -0.19509032201612825);
  EXPECT_EQ(y[4], 0.9238795325112867);
  EXPECT_EQ(y[5], -0.3826834323650898);
  EXPECT_EQ(y[6], 0.8314696123025452);
  EXPECT_EQ(y[7], -0.5555702330196022);
  kShort64.c[1][5](x, y);
  EXPECT_EQ(y[3], 0.19509032201612825);
  double re[32] = {}, im[32] = {}, yr[32], yi[32];
  re[1] = 1;
  kShort64.split[0][5](re, im, yr, yi);
  EXPECT_EQ(yr[1], 0.9807852804032304);
  EXPECT_EQ(yi[1], -0.19509032201612825);
  double r[32] = {}, p[32];
  r[1] = 1;
  kShort64.real[0][5](r, p);
  EXPECT_EQ(p[2], 0.9807852804032304);
  EXPECT_EQ(p[3], -0.19509032201612825);
  float xf[64] = {}, yf[64];
  xf[2] = 1;
  kShort32.c[0][5](xf, yf);
  EXPECT_EQ(yf[2], 0.98078525f);
  EXPECT_EQ(yf[3], -0.19509032f);
  // A scale of 1 gives the plain kernel's bits, for every member.
  for (int o = 0; o <= 5; ++o) {
    const int n = 1 << o;
    std::vector<double> s(2 * n), a(2 * n), c(2 * n);
    fillUniform(s.data(), s.size(), o, -1.0, 1.0);
    for (int inv = 0; inv < 2; ++inv) {
      kShort64.c[inv][o](s.data(), a.data());
      kShort64.cScale[inv][o](s.data(), c.data(), 1.0);
      EXPECT_TRUE(equalBits(a.data(), c.data(), 2 * n)) << o;
      kShort64.real[inv][o](s.data(), a.data());
      kShort64.realScale[inv][o](s.data(), c.data(), 1.0);
      EXPECT_TRUE(equalBits(a.data(), c.data(), n)) << o;
    }
  }
}

TEST(FftSpec, WorkBufferQuery) {
  std::vector<Wyq8u> mem(4000);
  FFTSpec_C_64fc* c = nullptr;
  int32_t size = -1;
  ASSERT_EQ(WYQ_FN(wyqsFFTInit_C_64fc)(&c, 5, FftNoScale, HintNone, mem.data(), nullptr), StatusOk);
  EXPECT_EQ(ownsFFTGetBufSize_C_64fc(c, &size), StatusOk);
  EXPECT_EQ(size, 0);
  ASSERT_EQ(WYQ_FN(wyqsFFTInit_C_64fc)(&c, 6, FftNoScale, HintNone, mem.data(), nullptr), StatusOk);
  EXPECT_EQ(ownsFFTGetBufSize_C_64fc(c, &size), StatusOk);
  EXPECT_EQ(size, 1088);
  EXPECT_EQ(ownsFFTGetBufSize_C_64f(reinterpret_cast<FFTSpec_C_64f*>(c), &size), ErrSpecMismatch);
  EXPECT_EQ(ownsFFTGetBufSize_C_64fc(nullptr, &size), ErrNullPointer);
  EXPECT_EQ(ownsFFTGetBufSize_C_64fc(c, nullptr), ErrNullPointer);
}

}  // namespace
