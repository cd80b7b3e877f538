// The DFT prime modules (complex of lengths 6, 7, 8, 11, 13, 16 from interleaved and split sources, 8 and
// 16 into the wide layout too, real of lengths 11 and 13; double and float; forward and inverse) against
// a long-double DFT of the inputs they gather: the loop nest over offset entries and transforms, the
// output layouts, nothing written for count or len 0 or outside the destination, every source and
// destination alignment bit-identical, a transform computed in a pass of any width (partly used lanes
// too) equal to the same transform alone, the stored constants, and a digest of the narrower modules'
// outputs that every build must reproduce.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "signal/transform/dft/prime_modules.h"
#include "signal/transform/internal/butterfly_reference.h"
#include "support/buffers.h"

using namespace wyq::WYQ_CODE::dft;
using namespace dfttest;
using wyq::test::Guard;
using wyq::test::GuardedArena;
using wyq::test::guardNote;

namespace {

// A complex module through one signature: interleaved modules take re as the interleaved source and
// ignore im.
template <class T>
using ModFn = std::function<void(const T* re, const T* im, int32_t stride, T* dst, int32_t len, int32_t count,
                                 const int32_t* offsets)>;

template <class T>
struct Module {
  const char* name;
  int n;
  bool inv;
  bool split;
  int outB;      // output layout
  size_t dstAl;  // alignment the destination must keep
  bool pairEqualsLone;
  ModFn<T> fn;
};

#define WYQ_CMOD(f, T, CT, n, inv, outB, dstAl, pairLone)                                                 \
  Module<T>{#f, n, inv, false, outB, dstAl, pairLone,                                                   \
            [](const T* re, const T*, int32_t s, T* d, int32_t l, int32_t c, const int32_t* o) {         \
              f(reinterpret_cast<const CT*>(re), s, reinterpret_cast<CT*>(d), l, c, o);                 \
            }}
// The 8- and 16-point modules into the wide layout (whole-register blocks: four doubles, eight floats).
#define WYQ_WMOD(name, T, n, inv, outB, dstAl, pairLone)                                                  \
  Module<T>{name, n, inv, false, outB, dstAl, pairLone,                                                 \
            [](const T* re, const T*, int32_t s, T* d, int32_t l, int32_t c, const int32_t* o) {         \
              dftModulesWide(n, inv, re, s, d, l, c, o);                                                 \
            }}
#define WYQ_SMOD(f, T, n, inv, outB, dstAl)                                                               \
  Module<T>{#f, n, inv, true, outB, dstAl, true,                                                        \
            [](const T* re, const T* im, int32_t s, T* d, int32_t l, int32_t c, const int32_t* o) {      \
              f(re, im, s, d, l, c, o);                                                                  \
            }}

const std::vector<Module<double>>& modules64() {
  static const std::vector<Module<double>> m = {
      WYQ_CMOD(ownscDftFwd_Prime6_64fc, double, Wyq64fc, 6, false, 2, 8, true),
      WYQ_CMOD(ownscDftFwd_Prime7_64fc, double, Wyq64fc, 7, false, 1, 8, true),
      WYQ_CMOD(ownscDftFwd_Prime8_64fc, double, Wyq64fc, 8, false, 2, 8, true),
      WYQ_CMOD(ownscDftFwd_Prime11_64fc, double, Wyq64fc, 11, false, 1, 8, true),
      WYQ_CMOD(ownscDftFwd_Prime13_64fc, double, Wyq64fc, 13, false, 1, 8, true),
      WYQ_CMOD(ownscDftFwd_Prime16_64fc, double, Wyq64fc, 16, false, 2, 8, true),
      WYQ_CMOD(ownscDftInv_Prime6_64fc, double, Wyq64fc, 6, true, 2, 8, true),
      WYQ_CMOD(ownscDftInv_Prime7_64fc, double, Wyq64fc, 7, true, 1, 8, true),
      WYQ_CMOD(ownscDftInv_Prime8_64fc, double, Wyq64fc, 8, true, 2, 8, true),
      WYQ_CMOD(ownscDftInv_Prime11_64fc, double, Wyq64fc, 11, true, 1, 8, true),
      WYQ_CMOD(ownscDftInv_Prime13_64fc, double, Wyq64fc, 13, true, 1, 8, true),
      WYQ_CMOD(ownscDftInv_Prime16_64fc, double, Wyq64fc, 16, true, 2, 8, true),
      WYQ_CMOD(cDftFwd_Prime13_m, double, Wyq64fc, 13, false, 1, 8, true),
      WYQ_CMOD(cDftInv_Prime13_m, double, Wyq64fc, 13, true, 1, 8, true),
      WYQ_SMOD(ownscrDftFwd_Prime6_64f, double, 6, false, 2, 8),
      WYQ_SMOD(ownscrDftFwd_Prime7_64f, double, 7, false, 1, 16),
      WYQ_SMOD(ownscrDftFwd_Prime8_64f, double, 8, false, 2, 8),
      WYQ_SMOD(ownscrDftFwd_Prime11_64f, double, 11, false, 1, 16),
      WYQ_SMOD(ownscrDftFwd_Prime13_64f, double, 13, false, 1, 16),
      WYQ_SMOD(ownscrDftFwd_Prime16_64f, double, 16, false, 2, 16),
      WYQ_SMOD(ownscrDftInv_Prime6_64f, double, 6, true, 2, 8),
      WYQ_SMOD(ownscrDftInv_Prime7_64f, double, 7, true, 1, 16),
      WYQ_SMOD(ownscrDftInv_Prime8_64f, double, 8, true, 2, 8),
      WYQ_SMOD(ownscrDftInv_Prime11_64f, double, 11, true, 1, 16),
      WYQ_SMOD(ownscrDftInv_Prime13_64f, double, 13, true, 1, 16),
      WYQ_SMOD(ownscrDftInv_Prime16_64f, double, 16, true, 2, 16),
  };
  return m;
}

const std::vector<Module<float>>& modules32() {
  static const std::vector<Module<float>> m = {
      WYQ_CMOD(ownscDftFwd_Prime6_32fc, float, Wyq32fc, 6, false, 1, 4, true),
      WYQ_CMOD(ownscDftFwd_Prime7_32fc, float, Wyq32fc, 7, false, 1, 4, true),
      WYQ_CMOD(ownscDftFwd_Prime8_32fc, float, Wyq32fc, 8, false, 4, 4, false),
      WYQ_CMOD(ownscDftFwd_Prime11_32fc, float, Wyq32fc, 11, false, 1, 4, true),
      WYQ_CMOD(ownscDftFwd_Prime13_32fc, float, Wyq32fc, 13, false, 1, 4, true),
      WYQ_CMOD(ownscDftFwd_Prime16_32fc, float, Wyq32fc, 16, false, 4, 4, true),
      WYQ_CMOD(ownscDftInv_Prime6_32fc, float, Wyq32fc, 6, true, 1, 4, true),
      WYQ_CMOD(ownscDftInv_Prime7_32fc, float, Wyq32fc, 7, true, 1, 4, true),
      WYQ_CMOD(ownscDftInv_Prime8_32fc, float, Wyq32fc, 8, true, 4, 4, false),
      WYQ_CMOD(ownscDftInv_Prime11_32fc, float, Wyq32fc, 11, true, 1, 4, true),
      WYQ_CMOD(ownscDftInv_Prime13_32fc, float, Wyq32fc, 13, true, 1, 4, true),
      WYQ_CMOD(ownscDftInv_Prime16_32fc, float, Wyq32fc, 16, true, 4, 4, true),
      WYQ_SMOD(ownscrDftFwd_Prime6_32f, float, 6, false, 1, 4),
      WYQ_SMOD(ownscrDftFwd_Prime7_32f, float, 7, false, 1, 4),
      WYQ_SMOD(ownscrDftFwd_Prime8_32f, float, 8, false, 4, 16),
      WYQ_SMOD(ownscrDftFwd_Prime11_32f, float, 11, false, 1, 4),
      WYQ_SMOD(ownscrDftFwd_Prime13_32f, float, 13, false, 1, 4),
      WYQ_SMOD(ownscrDftFwd_Prime16_32f, float, 16, false, 4, 16),
      WYQ_SMOD(ownscrDftInv_Prime6_32f, float, 6, true, 1, 4),
      WYQ_SMOD(ownscrDftInv_Prime7_32f, float, 7, true, 1, 4),
      WYQ_SMOD(ownscrDftInv_Prime8_32f, float, 8, true, 4, 16),
      WYQ_SMOD(ownscrDftInv_Prime11_32f, float, 11, true, 1, 4),
      WYQ_SMOD(ownscrDftInv_Prime13_32f, float, 13, true, 1, 4),
      WYQ_SMOD(ownscrDftInv_Prime16_32f, float, 16, true, 4, 16),
  };
  return m;
}
// Outside the tables above, whose outputs the digest below records.
const std::vector<Module<double>>& wideModules64() {
  static const std::vector<Module<double>> m = {
      WYQ_WMOD("dftModulesWide 8 64f", double, 8, false, 4, 8, true),
      WYQ_WMOD("dftModulesWide 16 64f", double, 16, false, 4, 8, true),
      WYQ_WMOD("dftModulesWide 8 64f inverse", double, 8, true, 4, 8, true),
      WYQ_WMOD("dftModulesWide 16 64f inverse", double, 16, true, 4, 8, true),
  };
  return m;
}
const std::vector<Module<float>>& wideModules32() {
  static const std::vector<Module<float>> m = {
      WYQ_WMOD("dftModulesWide 8 32f", float, 8, false, 8, 4, false),
      WYQ_WMOD("dftModulesWide 16 32f", float, 16, false, 8, 4, true),
      WYQ_WMOD("dftModulesWide 8 32f inverse", float, 8, true, 8, 4, false),
      WYQ_WMOD("dftModulesWide 16 32f inverse", float, 16, true, 8, 4, true),
  };
  return m;
}
#undef WYQ_CMOD
#undef WYQ_WMOD
#undef WYQ_SMOD

struct Shape {
  int32_t stride, len;
  std::vector<int32_t> offsets;
};

// One transform; stride > 1; a pair; a pair and a lone one with groups out of order; more groups; longer
// runs; and the empty calls.
const std::vector<Shape>& shapes() {
  static const std::vector<Shape> s = {
      {1, 1, {0}},       {3, 1, {0}},  {1, 2, {0}},      {2, 3, {5, 0}}, {1, 5, {2, 0, 1}},
      {4, 6, {0, 1, 3}}, {1, 9, {40, 3}}, {1, 0, {0}}, {2, 2, {}},
  };
  return s;
}

size_t sourceSize(int n, const Shape& sh) {
  int32_t maxOff = 0;
  for (int32_t o : sh.offsets) maxOff = std::max(maxOff, o);
  return static_cast<size_t>(maxOff) + static_cast<size_t>(std::max(sh.len, 1)) * sh.stride * n + 1;
}

// Runs m on (re, im) with the source shifted by srcShift bytes and the destination by dstShift; returns
// the destination; checks that nothing outside it is written.
template <class T>
std::vector<T> runModule(const Module<T>& m, const Shape& sh, const std::vector<T>& re, const std::vector<T>& im,
                         size_t srcShift, size_t dstShift) {
  Guarded<T> gre(re.size(), srcShift), gim(im.size(), srcShift), dst(2 * m.n * sh.len * sh.offsets.size(), dstShift);
  gre.copyFrom(re.data());
  gim.copyFrom(im.data());
  dst.fillSentinel();
  const int32_t count = static_cast<int32_t>(sh.offsets.size());
  m.fn(gre.data(), gim.data(), sh.stride, dst.data(), sh.len, count, sh.offsets.data());
  EXPECT_TRUE(dst.marginsIntact()) << m.name;
  EXPECT_TRUE(sameBits(gre.vec(), re) && sameBits(gim.vec(), im)) << m.name << ": source written";
  return dst.vec();
}

// The inputs of transform (i, j): interleaved source, or real and imaginary arrays.
template <class T>
std::vector<CL> gather(const Module<T>& m, const Shape& sh, const std::vector<T>& re, const std::vector<T>& im,
                       size_t i, int j) {
  std::vector<CL> x(m.n);
  for (int k = 0; k < m.n; ++k) {
    const size_t e = sh.offsets[i] + static_cast<size_t>(j) * sh.stride + static_cast<size_t>(k) * sh.stride * sh.len;
    x[k] = m.split ? CL(re[e], im[e]) : CL(re[2 * e], re[2 * e + 1]);
  }
  return x;
}

template <class T>
void checkComplexModules(const std::vector<Module<T>>& table) {
  for (const Module<T>& m : table)
    for (size_t si = 0; si < shapes().size(); ++si) {
      const Shape& sh = shapes()[si];
      const size_t ns = sourceSize(m.n, sh);
      const std::vector<T> re = uniform<T>(m.split ? ns : 2 * ns, 100 + si);
      const std::vector<T> im = uniform<T>(ns, 200 + si);
      const std::vector<T> base = runModule(m, sh, re, im, 0, 0);
      SCOPED_TRACE(std::string(m.name) + " shape " + std::to_string(si));
      if (sh.len == 0 || sh.offsets.empty()) {
        for (const T& v : base) {
          uint32_t w = 0;
          std::memcpy(&w, &v, sizeof(w));
          ASSERT_EQ(w, 0xA7A7A7A7u) << "written with count or len 0";
        }
        continue;
      }
      for (size_t i = 0; i < sh.offsets.size(); ++i)
        for (int j = 0; j < sh.len; ++j) {
          const std::vector<CL> x = gather(m, sh, re, im, i, j);
          const std::vector<CL> want = dft(x, m.inv ? 1 : -1);
          LD mass = 0;
          for (const CL& v : x) mass += std::abs(v);
          const T* out = base.data() + 2 * m.n * (i * sh.len + j);
          for (int k = 0; k < m.n; ++k)
            ASSERT_LE(std::abs(getElem(out, m.outB, k) - want[k]), tolerance<T>(m.n, mass))
                << "group " << i << " transform " << j << " output " << k;
        }
      // Every source and allowed destination alignment gives the same bits.
      for (size_t sa : {size_t(0), sizeof(T), size_t(8)})
        for (size_t da = 0; da < 16; da += m.dstAl) {
          if (sa == 0 && da == 0) continue;
          EXPECT_TRUE(sameBits(runModule(m, sh, re, im, sa, da), base)) << "src +" << sa << " dst +" << da;
        }
    }
}

TEST(DftPrimeModules, ComplexDoubleAgainstLongDoubleDft) {
  checkComplexModules(modules64());
  checkComplexModules(wideModules64());
}
TEST(DftPrimeModules, ComplexFloatAgainstLongDoubleDft) {
  checkComplexModules(modules32());
  checkComplexModules(wideModules32());
}

// Transform 2 of a len-3 group (the lone one) and transform 0 (one of a pair) equal the same transforms
// computed alone, with len 1 and the stride 3 s.
template <class T>
void checkPairEqualsLone(const std::vector<Module<T>>& table) {
  for (const Module<T>& m : table) {
    if (!m.pairEqualsLone) continue;
    const Shape three{2, 3, {1}};
    const size_t ns = sourceSize(m.n, three);
    const std::vector<T> re = uniform<T>(m.split ? ns : 2 * ns, 7), im = uniform<T>(ns, 8);
    const std::vector<T> all = runModule(m, three, re, im, 0, 0);
    for (int j : {0, 1, 2}) {
      const Shape one{6, 1, {1 + 2 * j}};
      const std::vector<T> alone = runModule(m, one, re, im, 0, 0);
      EXPECT_EQ(std::memcmp(alone.data(), all.data() + 2 * m.n * j, 2 * m.n * sizeof(T)), 0)
          << m.name << " transform " << j;
    }
  }
}

TEST(DftPrimeModules, PairedTransformEqualsLoneOne) {
  checkPairEqualsLone(modules64());
  checkPairEqualsLone(modules32());
}

// Every width a module's passes take (up to eight float lanes, four double, then half as many and one;
// the last few transforms in a pass of partly used lanes) against the one-transform pass: for 1 .. 25
// transforms, in one entry (len transforms of stride 2), one per entry (len 1, entries out of order, so
// passes cross entries) or in entries of three (out of order, so passes cross entries and, where a
// module pairs transforms, each entry ends with a lone one), each
// transform's outputs equal bit for bit those of a call that computes it alone. A module whose lone
// transform has a scheme of its own pairs the transforms of an entry: there each pair is held to a call
// of len 2 and the lone last one of an entry to a call of len 1. Source and destination lie flush
// against a no-access page, after their end and before their start.
template <class T>
void checkLanesAgainstLone(const std::vector<Module<T>>& table) {
  GuardedArena re, im, dst, one, lre, lim;
  for (const Module<T>& m : table) {
    for (int total = 1; total <= 25; ++total)
      for (int kind = 0; kind < 3; ++kind) {
        // 0: one entry; 1: one transform an entry; 2: entries of three transforms.
        const bool perEntry = kind == 1, inThrees = kind == 2;
        if ((perEntry && !m.pairEqualsLone) || (inThrees && total % 3)) continue;
        Shape sh;
        if (perEntry) {
          sh.stride = total + 1, sh.len = 1;
          for (int i = 0; i < total; ++i) sh.offsets.push_back((5 * i + 3) % (total + 1));
        } else if (inThrees) {
          // Entry i's transforms at block (5 i + 3) mod e of e blocks of 3 m.n elements, stride 1.
          const int e = total / 3;
          sh.stride = 1, sh.len = 3;
          for (int i = 0; i < e; ++i) sh.offsets.push_back(((5 * i + 3) % e) * 3 * m.n);
        } else {
          sh = Shape{2, total, {1}};
        }
        const size_t ns = sourceSize(m.n, sh);
        const std::vector<T> vre = uniform<T>(m.split ? ns : 2 * ns, 40 + total), vim = uniform<T>(ns, 60 + total);
        const size_t outVals = 2 * static_cast<size_t>(m.n) * total;
        for (Guard side : {Guard::After, Guard::Before}) {
          guardNote("%s, %d transforms%s, against the page %s", m.name, total,
                    perEntry ? " one per entry" : inThrees ? " in entries of three" : "",
                    side == Guard::After ? "after" : "before");
          const T* r = re.place(vre, side);
          const T* i = im.place(vim, side);
          T* d = dst.room<T>(outVals, side);
          m.fn(r, i, sh.stride, d, sh.len, static_cast<int32_t>(sh.offsets.size()), sh.offsets.data());
          const std::vector<T> all(d, d + outVals);
          for (int t = 0; t < total; ++t) {
            // Transform t = i len + j alone (or its pair alone), its inputs laid out afresh: leg k of
            // transform first + jj of entry i at element jj + k n.
            const int i = t / sh.len, j = t % sh.len;
            const bool paired = !m.pairEqualsLone && (j % 2 == 1 || j + 1 < sh.len);
            const int first = paired ? j - j % 2 : j, n = paired ? 2 : 1;
            std::vector<T> are(m.split ? n * m.n : 2 * n * m.n), aim(n * m.n);
            for (int k = 0; k < m.n; ++k)
              for (int jj = 0; jj < n; ++jj) {
                const size_t e = sh.offsets[i] + static_cast<size_t>(first + jj) * sh.stride +
                                 static_cast<size_t>(k) * sh.stride * sh.len;
                const size_t a = jj + static_cast<size_t>(k) * n;
                if (m.split) are[a] = vre[e], aim[a] = vim[e];
                else are[2 * a] = vre[2 * e], are[2 * a + 1] = vre[2 * e + 1];
              }
            const int32_t zero = 0;
            const T* ar = lre.place(are, side);
            const T* ai = lim.place(aim, side);
            T* o = one.room<T>(2 * static_cast<size_t>(m.n) * n, side);
            m.fn(ar, ai, 1, o, n, 1, &zero);
            ASSERT_EQ(std::memcmp(o + 2 * m.n * (j - first), all.data() + 2 * m.n * t, 2 * m.n * sizeof(T)), 0)
                << m.name << ": transform " << t << " of " << total
                << (perEntry ? " (one per entry)" : inThrees ? " (entries of three)" : "");
          }
        }
      }
  }
}

TEST(DftPrimeModules, EveryLaneWidthEqualsTheLonePass) {
  checkLanesAgainstLone(modules64());
  checkLanesAgainstLone(modules32());
  checkLanesAgainstLone(wideModules64());
  checkLanesAgainstLone(wideModules32());
}

// x_1 = 1: the forward odd modules write the stored constants (cos, -sin) exactly, the inverse ones
// (cos, +sin); the double 8-point modules' 1/sqrt 2 is 0x3FE6A09E667F3BCC.
TEST(DftPrimeModules, ImpulseGivesStoredConstants) {
  const double c7[] = {1, 0.6234898018587336, -0.22252093395631434, -0.900968867902419};
  const double s7[] = {0, 0.7818314824680298, 0.9749279121818236, 0.43388373911755823};
  const double c13[] = {1, 0.8854560256532099, 0.5680647467311559, 0.120536680255323, -0.35460488704253545,
                        -0.7485107481711012, -0.970941817426052};
  const double s13[] = {0, 0.4647231720437685, 0.8229838658936564, 0.992708874098054, 0.9350162426854148,
                        0.6631226582407952, 0.23931566428755768};
  const double c11[] = {1, 0.8412535328311812, 0.41541501300188644, -0.142314838273285, -0.654860733945285,
                        -0.9594929736144974};
  const double s11[] = {0, 0.5406408174555976, 0.9096319953545183, 0.9898214418809328, 0.7557495743542583,
                        0.28173255684142967};
  const Shape one{1, 1, {0}};
  for (const Module<double>& m : modules64()) {
    std::vector<double> re(2 * 16 + 2, 0.0), im(17, 0.0);
    if (m.split)
      re[1] = 1;
    else
      re[2] = 1;
    const std::vector<double> out = runModule(m, one, re, im, 0, 0);
    const int n = m.n;
    if (n == 7 || n == 11 || n == 13) {
      const double* c = n == 7 ? c7 : n == 11 ? c11 : c13;
      const double* s = n == 7 ? s7 : n == 11 ? s11 : s13;
      for (int k = 1; k < n; ++k) {
        const int r = k <= n / 2 ? k : n - k;
        const double sin = (k <= n / 2 ? 1 : -1) * s[r] * (m.inv ? 1 : -1);
        EXPECT_EQ(out[2 * k], c[r]) << m.name << " k " << k;
        EXPECT_EQ(out[2 * k + 1], sin) << m.name << " k " << k;
      }
    }
    if (n == 8) {
      uint64_t bits = 0;
      std::memcpy(&bits, &out[1], 8);  // re X1 is the second double of the pair-blocked block 0
      EXPECT_EQ(bits, 0x3FE6A09E667F3BCCull) << m.name;
      EXPECT_EQ(out[3], m.inv ? out[1] : -out[1]) << m.name;
    }
  }
  for (const Module<float>& m : modules32()) {
    const int n = m.n;
    if (n != 7 && n != 11 && n != 13) continue;
    std::vector<float> re(2 * 16 + 2, 0.0f), im(17, 0.0f);
    if (m.split)
      re[1] = 1;
    else
      re[2] = 1;
    const std::vector<float> out = runModule(m, one, re, im, 0, 0);
    for (int k = 1; k < n; ++k) {
      const CL w = root(k, n, m.inv ? 1 : -1);
      EXPECT_EQ(out[2 * k], static_cast<float>(w.real())) << m.name << " k " << k;
      EXPECT_EQ(out[2 * k + 1], static_cast<float>(w.imag())) << m.name << " k " << k;
    }
  }
}

// Real modules: strided real samples to half-spectra (forward), and back (inverse).
template <class T>
using RealModFn = void (*)(const T*, int32_t, T*, int32_t, int32_t, const int32_t*);
template <class T>
struct RealModule {
  const char* name;
  int n;
  bool inv;
  RealModFn<T> fn;
};
#define WYQ_RMOD(f, n, inv) {#f, n, inv, f}
const RealModule<double> kReal64[] = {
    WYQ_RMOD(ownsrDftFwd_Prime11_64f, 11, false), WYQ_RMOD(ownsrDftFwd_Prime13_64f, 13, false),
    WYQ_RMOD(ownsrDftInv_Prime11_64f, 11, true), WYQ_RMOD(ownsrDftInv_Prime13_64f, 13, true)};
const RealModule<float> kReal32[] = {
    WYQ_RMOD(ownsrDftFwd_Prime11_32f, 11, false), WYQ_RMOD(ownsrDftFwd_Prime13_32f, 13, false),
    WYQ_RMOD(ownsrDftInv_Prime11_32f, 11, true), WYQ_RMOD(ownsrDftInv_Prime13_32f, 13, true)};
#undef WYQ_RMOD

// Lone module, pairs and lone ones, two interleaved groups, groups out of order, runs across 64 modules;
// the groups' samples never overlap, so the inverse's scatter has one writer per sample.
const std::vector<Shape>& realShapes() {
  static const std::vector<Shape> s = {{1, 1, {0}},    {3, 1, {0}},    {1, 2, {0}},  {2, 3, {0, 1}},
                                       {1, 5, {70, 3}}, {2, 4, {1, 0}}, {1, 64, {0}}, {1, 65, {0}},
                                       {2, 129, {1, 0}}, {1, 0, {0}},   {2, 2, {}}};
  return s;
}

template <class T>
void checkRealModules(const RealModule<T>* table, size_t rows) {
  for (size_t r = 0; r < rows; ++r) {
    const RealModule<T>& m = table[r];
    for (size_t si = 0; si < realShapes().size(); ++si) {
      const Shape& sh = realShapes()[si];
      SCOPED_TRACE(std::string(m.name) + " shape " + std::to_string(si));
      const size_t strided = sourceSize(m.n, sh), packed = static_cast<size_t>(m.n) * sh.len * sh.offsets.size();
      const size_t nSrc = m.inv ? packed : strided, nDst = m.inv ? strided : packed;
      const std::vector<T> in = uniform<T>(std::max<size_t>(nSrc, 1), 300 + si);
      auto run = [&](size_t srcShift, size_t dstShift) {
        Guarded<T> s(in.size(), srcShift), d(std::max<size_t>(nDst, 1), dstShift);
        s.copyFrom(in.data());
        d.fillSentinel();
        m.fn(s.data(), sh.stride, d.data(), sh.len, static_cast<int32_t>(sh.offsets.size()), sh.offsets.data());
        EXPECT_TRUE(d.marginsIntact());
        EXPECT_TRUE(sameBits(s.vec(), in)) << "source written";
        if (sh.len == 0 || sh.offsets.empty()) {
          EXPECT_TRUE(d.untouched());
        }
        return d.vec();
      };
      const std::vector<T> out = run(0, 0);
      if (sh.len == 0 || sh.offsets.empty()) continue;
      for (size_t i = 0; i < sh.offsets.size(); ++i)
        for (int j = 0; j < sh.len; ++j) {
          const size_t blk = (i * sh.len + j) * m.n;
          auto at = [&](int t) { return sh.offsets[i] + static_cast<size_t>(j) * sh.stride + static_cast<size_t>(t) * sh.stride * sh.len; };
          LD mass = 0;
          if (!m.inv) {
            std::vector<CL> x(m.n);
            for (int t = 0; t < m.n; ++t) {
              x[t] = in[at(t)];
              mass += fabsl(x[t].real());
            }
            const std::vector<CL> X = dft(x, -1);
            ASSERT_LE(fabsl(out[blk] - X[0].real()), tolerance<T>(m.n, mass));
            for (int k = 1; k <= m.n / 2; ++k) {
              ASSERT_LE(fabsl(out[blk + 2 * k - 1] - X[k].real()), tolerance<T>(m.n, mass)) << "bin " << k;
              ASSERT_LE(fabsl(out[blk + 2 * k] - X[k].imag()), tolerance<T>(m.n, mass)) << "bin " << k;
            }
          } else {
            // The Hermitian spectrum the block describes, through the complex inverse DFT.
            std::vector<CL> X(m.n);
            X[0] = in[blk];
            mass = fabsl(in[blk]);
            for (int k = 1; k <= m.n / 2; ++k) {
              X[k] = CL(in[blk + 2 * k - 1], in[blk + 2 * k]);
              X[m.n - k] = std::conj(X[k]);
              mass += 2 * std::abs(X[k]);
            }
            const std::vector<CL> x = dft(X, 1);
            for (int t = 0; t < m.n; ++t)
              ASSERT_LE(fabsl(out[at(t)] - x[t].real()), tolerance<T>(m.n, mass)) << "sample " << t;
          }
        }
      EXPECT_TRUE(sameBits(run(sizeof(T), 8), out));
      EXPECT_TRUE(sameBits(run(8, sizeof(T)), out));
    }
  }
}

TEST(DftPrimeModules, RealAgainstLongDoubleDft) {
  checkRealModules(kReal64, 4);
  checkRealModules(kReal32, 4);
}

// Cross-build check: every build computes every module to the same bits (the digest below is the x86-64
// AVX2 build's; the kernels use no contraction or build-dependent arithmetic).
TEST(DftPrimeModules, SameBitsInEveryBuild) {
  Digest dg;
  const Shape sh{3, 5, {7, 0, 2}};
  for (const Module<double>& m : modules64()) {
    const size_t ns = sourceSize(m.n, sh);
    const std::vector<double> re = uniform<double>(2 * ns, 11), im = uniform<double>(ns, 12);
    const std::vector<double> out = runModule(m, sh, re, im, 0, 0);
    dg.add(out.data(), out.size());
  }
  for (const Module<float>& m : modules32()) {
    const size_t ns = sourceSize(m.n, sh);
    const std::vector<float> re = uniform<float>(2 * ns, 13), im = uniform<float>(ns, 14);
    const std::vector<float> out = runModule(m, sh, re, im, 0, 0);
    dg.add(out.data(), out.size());
  }
  auto real = [&](auto* table, auto zero) {
    using T = decltype(zero);
    for (int r = 0; r < 4; ++r) {
      const size_t strided = sourceSize(table[r].n, sh), packed = table[r].n * 15;
      const std::vector<T> in = uniform<T>(std::max(strided, packed), 15);
      std::vector<T> out(std::max(strided, packed), T(0));
      table[r].fn(in.data(), sh.stride, out.data(), sh.len, 3, sh.offsets.data());
      dg.add(out.data(), out.size());
    }
  };
  real(kReal64, 0.0);
  real(kReal32, 0.0f);
  EXPECT_EQ(dg.h, 0x149f1a80ef7cc80cull) << std::hex << dg.h;
}

}  // namespace
