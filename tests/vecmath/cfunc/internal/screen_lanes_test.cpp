// The lane screen of the 32fc Sinh, Cosh, Tanh, Sin, Cos and Tan kernels (vecmath/cfunc/cscalar_lanes.h)
// rests on one bound: each double-lane factor (sinh a, cosh a for float a in (0, 80]; sin b, cos b for
// float b in (0, 2^20]) lies within kFactorErr of the extended factor the scalar routines use. Checked here on
// every float argument of the ranges taken with a stride (WYQ_SCREEN_STRIDE, default 251; 1 checks every
// float), each range's ends and the floats closest to multiples of pi/2, against the extended routines
// themselves. The factors of negative arguments follow by the routines' exact symmetry, checked on a
// sample. Then the kernels against the element path: the screen must pass or refer each element so that
// its bits are those of the scalar routine, in blocks mixing referred and passing elements.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "support/random.h"
#include "vecmath/cfunc/cscalar.h"
#include "vecmath/cfunc/cscalar_lanes.h"
#include "vecmath/dispatch.h"
#include "vecmath/extended/extended.h"

using namespace wyq::WYQ_CODE;
namespace lanes = vm::cs::lanes;

namespace {

constexpr int kN = simd::Lanes<simd::VD>::kN;

uint32_t strideFromEnv() {
  const char* s = std::getenv("WYQ_SCREEN_STRIDE");
  const long v = s ? std::strtol(s, nullptr, 10) : 0;
  return v > 0 ? static_cast<uint32_t>(v) : 251u;
}

float floatOf(uint32_t b) {
  float f;
  std::memcpy(&f, &b, 4);
  return f;
}
uint32_t bitsOf(float f) {
  uint32_t b;
  std::memcpy(&b, &f, 4);
  return b;
}

// The worst relative error of the lane factors, and its argument, over float bit patterns.
struct Worst {
  double err = 0;
  uint32_t arg = 0;
  uint64_t count = 0;
};

// The patterns in args[0 .. n), kN at a time (the last group padded with its last pattern).
template <class Lane, class Ref>
void checkFactors(const uint32_t* args, size_t n, Lane lane, Ref ref, Worst& w) {
  for (size_t i = 0; i < n; i += kN) {
    double in[kN], o1[kN], o2[kN];
    for (int j = 0; j < kN; ++j) in[j] = floatOf(args[std::min(i + j, n - 1)]);
    simd::VD v, r1, r2;
    std::memcpy(&v, in, sizeof v);
    lane(v, r1, r2);
    std::memcpy(o1, &r1, sizeof r1);
    std::memcpy(o2, &r2, sizeof r2);
    for (int j = 0; j < kN; ++j) {
      long double e1, e2;
      ref(static_cast<long double>(in[j]), &e1, &e2);
      const long double d1 = std::fabs((o1[j] - e1) / e1), d2 = std::fabs((o2[j] - e2) / e2);
      const double d = static_cast<double>(d1 > d2 ? d1 : d2);
      if (!(d <= w.err)) {
        w.err = d;
        w.arg = bitsOf(static_cast<float>(in[j]));
      }
    }
  }
  w.count += n;
}

// Every stride-th pattern of 1 .. last (in chunks, so that a stride of 1 fits a 32-bit address space), the
// smallest subnormals, the range's end, the normal boundary and the extra patterns.
template <class Lane, class Ref>
void checkRange(uint32_t last, uint32_t stride, std::vector<uint32_t> extra, Lane lane, Ref ref, const char* what) {
  Worst w;
  std::vector<uint32_t> chunk;
  chunk.reserve(1 << 20);
  for (uint64_t b = 1; b <= last; b += stride) {
    chunk.push_back(static_cast<uint32_t>(b));
    if (chunk.size() == chunk.capacity()) {
      checkFactors(chunk.data(), chunk.size(), lane, ref, w);
      chunk.clear();
    }
  }
  for (uint32_t b = 1; b < 64; ++b) chunk.push_back(b);
  for (uint32_t b = last - 64; b <= last; ++b) chunk.push_back(b);
  for (uint32_t b = 0x00800000u - 32; b < 0x00800000u + 32; ++b) chunk.push_back(b);
  chunk.insert(chunk.end(), extra.begin(), extra.end());
  checkFactors(chunk.data(), chunk.size(), lane, ref, w);
  std::printf("%s: %llu arguments, worst relative error 2^%.2f\n", what, static_cast<unsigned long long>(w.count),
              std::log2(w.err));
  EXPECT_LE(w.err, lanes::kFactorErr) << what << " at the float 0x" << std::hex << w.arg;
}

TEST(ScreenLanes, HyperbolicFactorsWithinTheBound) {
  checkRange(
      bitsOf(lanes::kHypMax), strideFromEnv(), {},
      [](simd::VD a, simd::VD& s, simd::VD& c) { lanes::sinhCosh(a, s, c); },
      [](long double a, long double* s, long double* c) { vm::xl::sinhcoshl(a, s, c); }, "sinh/cosh");
}

TEST(ScreenLanes, CircularFactorsWithinTheBound) {
  // The floats on either side of each multiple of pi/2 below 2^20 (where the reduced argument is smallest),
  // with a stride of their own.
  std::vector<uint32_t> nearMultiples;
  for (double k = 1; k * 1.5707963267948966 < 0x1p20; k += 1 + static_cast<double>(strideFromEnv() / 64)) {
    const float f = static_cast<float>(k * 1.5707963267948966);
    for (int d = -2; d <= 2; ++d) nearMultiples.push_back(bitsOf(f) + static_cast<uint32_t>(d));
  }
  checkRange(
      bitsOf(lanes::kCircMax), strideFromEnv(), nearMultiples,
      [](simd::VD b, simd::VD& s, simd::VD& c) { lanes::sinCos(b, s, c); },
      [](long double b, long double* s, long double* c) { vm::xl::sincosl(b, s, c); }, "sin/cos");
}

// The screen computes factors of |x| and |y| and attaches the signs: the extended factors must be odd
// (sinh, sin) and even (cosh, cos) to the bit.
TEST(ScreenLanes, ExtendedFactorsAreExactlySymmetric) {
  wyq::test::Rng rng(7);
  for (int i = 0; i < 20000; ++i) {
    const float a = floatOf(1 + static_cast<uint32_t>(rng.below(bitsOf(lanes::kCircMax))));
    long double s1, c1, s2, c2;
    if (a <= lanes::kHypMax) {
      vm::xl::sinhcoshl(a, &s1, &c1);
      vm::xl::sinhcoshl(-a, &s2, &c2);
      ASSERT_TRUE(s2 == -s1 && c2 == c1) << a;
    }
    vm::xl::sincosl(a, &s1, &c1);
    vm::xl::sincosl(-a, &s2, &c2);
    ASSERT_TRUE(s2 == -s1 && c2 == c1) << a;
  }
}

// A pool whose blocks mix passing elements with ones the screen must refer: parts at the range limits and
// just beyond them, zeros, subnormals, infinities, NaNs, huge values, and products near the float normal
// limit; the kernels' results must be the scalar routine's, element for element, at every offset.
TEST(ScreenLanes, KernelsGiveTheScalarRoutinesBits) {
  using Kernel = StatusCode (*)(const vm::ErrorSink&, const Wyq32fc*, Wyq32fc*, int32_t);
  struct Case {
    const char* name;
    Kernel kernel;
    vm::cs::Cd (*routine)(vm::cs::Cd);
  };
  const Case cases[] = {{"Sinh", own_wyqs_cSinh_Q0HAynn, vm::cs::csinh},
                        {"Cosh", own_wyqs_cCosh_Q0HAynn, vm::cs::ccosh},
                        {"Sin", own_wyqs_cSin_Q0HAynn, vm::cs::csin},
                        {"Cos", own_wyqs_cCos_Q0HAynn, vm::cs::ccos},
                        {"Tanh", own_wyqs_cTanh_Q0HAynn, vm::cs::ctanh},
                        {"Tan", own_wyqs_cTan_Q0HAynn, vm::cs::ctan}};
  const float odd[] = {0.0f, -0.0f, 80.0f, std::nextafter(80.0f, 100.0f), 0x1p20f, std::nextafter(0x1p20f, 0x1p21f),
                       0x1p-149f, 0x1p-126f, 0x1p-70f, 1e30f, INFINITY, -INFINITY, NAN, 89.0f, 1.5707964f};
  wyq::test::Rng rng(11);
  std::vector<Wyq32fc> pool;
  for (int i = 0; i < 4000; ++i) {
    auto part = [&] {
      const uint32_t pick = static_cast<uint32_t>(rng.below(16));
      float v = pick < 15 && rng.below(6) == 0 ? odd[pick] : static_cast<float>((rng.unit() * 2 - 1) * 6);
      return rng.below(2) ? -v : v;
    };
    pool.push_back(Wyq32fc{part(), part()});
  }
  const vm::ErrorSink& sink = vm::sinkOf<'c'>();
  // The caller's MXCSR governs the widening and narrowing: nearest, nearest with FZ and DAZ (subnormal
  // parts read as zeros), and toward zero (where the screen stands aside).
  const uint32_t modes[] = {0x1F80, 0x9FC0, 0x7F80};
  const uint32_t saved = _mm_getcsr();
  for (const uint32_t mode : modes) {
    for (const Case& c : cases) {
      std::vector<Wyq32fc> want(pool.size()), got(pool.size() + 16);
      _mm_setcsr(mode);
      for (size_t i = 0; i < pool.size(); ++i) {
        const float re = pool[i].re, im = pool[i].im;  // widened under the mode, as the kernels do
        const vm::cs::Cd r = c.routine({static_cast<double>(re), static_cast<double>(im)});
        want[i] = vm::cs::toSingle(r);
      }
      for (int off = 0; off < 9; ++off) {
        const int32_t n = static_cast<int32_t>(pool.size()) - off;
        c.kernel(sink, pool.data() + off, got.data(), n);
        _mm_setcsr(saved);
        ASSERT_EQ(0, std::memcmp(got.data(), want.data() + off, sizeof(Wyq32fc) * static_cast<size_t>(n)))
            << c.name << " at offset " << off << ", MXCSR 0x" << std::hex << mode;
        _mm_setcsr(mode);
      }
      _mm_setcsr(saved);
    }
  }
}

}  // namespace
