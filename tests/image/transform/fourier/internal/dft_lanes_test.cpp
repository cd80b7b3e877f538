// The lane DFT kernel's form for bounded inputs against its form for all inputs, bit for bit: column
// blocks and gathered sequences (rows and columns, every count of used lanes, both widths), in place and
// apart, both directions, the four scale flags, the four rounding modes, plans of every module kind, the
// arrays flush against a no-access page on either side. Lanes whose sum of absolute parts passes the
// bound (by one step above it, an infinity or a NaN, in each lane) are declined with nothing written.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "image/transform/fourier/fourier.h"
#include "support/buffers.h"
#include "support/random.h"
#include "support/sweeps.h"

WYQ_DECLARE_ENTRY(wyqiDFTGetSize_C_32fc)
WYQ_DECLARE_ENTRY(wyqiDFTGetSize_R_32f)
WYQ_DECLARE_ENTRY(wyqiDFTInit_C_32fc)
WYQ_DECLARE_ENTRY(wyqiDFTInit_R_32f)

namespace {

using namespace wyq::WYQ_CODE;
using namespace wyq::WYQ_CODE::image::fourier;
using namespace wyq::test;

const int kFlags[] = {FftScaleFwd, FftScaleInv, FftScaleSqrt, FftNoScale};

struct Spec1D {
  std::vector<Wyq8u> spec, init;
  const dft::DftSpec<float>* h = nullptr;
  Spec1D(int n, int flag) {
    int32_t s, i, w;
    EXPECT_EQ(WYQ_FN(wyqsDFTGetSize_C_32fc)(n, flag, HintNone, &s, &i, &w), StatusOk);
    spec.resize(s + 64), init.resize(i + 64);
    EXPECT_EQ(WYQ_FN(wyqsDFTInit_C_32fc)(n, flag, HintNone, spec.data(), init.data()), StatusOk);
    // The records the lanes read, as the two-dimensional specs hold them.
    narrowRecords(image::fourier::alignUp64(reinterpret_cast<dft::DftSpec<float>*>(spec.data())));
    h = dftLaneSpec(spec.data());
  }
};

// The sequences' layouts: a block of kLaneCols adjacent columns (dftLanes), or `used` of `width`
// sequences by rows (a row per lane) or by columns (a column per lane).
enum class Form { kColumnBlock, kRows, kColumns };

struct Case {
  Form form;
  int width, used;
  bool inPlace, inv, scale;
};

// One call of either form on src (n values a sequence, rows `step` bytes apart) into dst.
bool call(bool bounded, const dft::DftSpec<float>* h, const Case& c, const Wyq8u* src, Wyq8u* dst, intptr_t step,
          float* buf) {
  const auto* s = reinterpret_cast<const Wyq32fc*>(src);
  auto* d = reinterpret_cast<Wyq32fc*>(dst);
  const intptr_t lane = c.form == Form::kRows ? step : 8, value = c.form == Form::kRows ? 8 : step;
  if (c.form == Form::kColumnBlock) {
    const auto* fs = reinterpret_cast<const float*>(src);
    auto* fd = reinterpret_cast<float*>(dst);
    if (bounded)
      return c.inv ? dftLanesBounded<true>(h, fs, step, fd, step, buf)
                   : dftLanesBounded<false>(h, fs, step, fd, step, buf);
    c.inv ? dftLanes<true>(h, fs, step, fd, step, buf) : dftLanes<false>(h, fs, step, fd, step, buf);
    return true;
  }
  if (bounded)
    return c.inv ? dftGatherLanesBounded<true>(h, s, lane, value, d, lane, value, c.width, c.used, buf, c.scale)
                 : dftGatherLanesBounded<false>(h, s, lane, value, d, lane, value, c.width, c.used, buf, c.scale);
  c.inv ? dftGatherLanes<true>(h, s, lane, value, d, lane, value, c.width, c.used, buf, c.scale)
        : dftGatherLanes<false>(h, s, lane, value, d, lane, value, c.width, c.used, buf, c.scale);
  return true;
}

// The bytes a case's sequences span: rows of n values (by rows) or n rows (the others) of the used lanes'
// values, step bytes apart, the last row only as long as its values.
struct Extent {
  int rows;
  intptr_t step, bytes;
};
Extent extentOf(const Case& c, int n) {
  const int lanes = c.form == Form::kColumnBlock ? kLaneCols : c.used;
  const int rows = c.form == Form::kRows ? lanes : n, perRow = c.form == Form::kRows ? n : lanes;
  const intptr_t step = 8 * perRow + 8 * (n % 3);
  return {rows, step, step * (rows - 1) + 8 * perRow};
}

std::vector<Case> cases() {
  std::vector<Case> r;
  for (bool inPlace : {false, true})
    for (bool inv : {false, true}) {
      r.push_back({Form::kColumnBlock, kLaneCols, kLaneCols, inPlace, inv, true});
      for (int width : kLaneCols == 4 ? std::vector<int>{4} : std::vector<int>{kLaneCols, 4})
        for (int used = 1; used <= width; ++used)
          for (Form f : {Form::kRows, Form::kColumns}) r.push_back({f, width, used, inPlace, inv, used % 2 == 0});
    }
  return r;
}

// Runs both forms on copies of `data` (extent e) against a no-access page on side g; returns whether the
// bounded form took the case, after checking its output (equal bits) or, declined, that it wrote nothing.
bool compareForms(const dft::DftSpec<float>* h, const Case& c, int n, const std::vector<Wyq8u>& data,
                  const Extent& e, Guard g, GuardedArena& a, GuardedArena& b, GuardedArena& bufA) {
  const size_t bytes = static_cast<size_t>(e.bytes);
  std::vector<Wyq8u> prior(bytes);
  for (size_t i = 0; i < bytes; ++i) prior[i] = static_cast<Wyq8u>(0xA5 ^ i);
  float* buf = bufA.room<float>(2 * static_cast<size_t>(n) * kLaneCols + 16, g);
  buf = reinterpret_cast<float*>((reinterpret_cast<uintptr_t>(buf) + 63) & ~uintptr_t{63});
  // Exact form: its source and destination on side g of arena a.
  std::vector<Wyq8u> want;
  {
    Wyq8u* src = a.place(data.data(), bytes, g);
    std::vector<Wyq8u> out(bytes);
    if (c.inPlace) {
      call(false, h, c, src, src, e.step, buf);
      std::memcpy(out.data(), src, bytes);
    } else {
      Wyq8u* dst = b.place(prior.data(), bytes, g);
      call(false, h, c, src, dst, e.step, buf);
      std::memcpy(out.data(), dst, bytes);
    }
    want = out;
  }
  Wyq8u* src = a.place(data.data(), bytes, g);
  Wyq8u* dst = c.inPlace ? src : b.place(prior.data(), bytes, g);
  const bool took = call(true, h, c, src, dst, e.step, buf);
  if (took) {
    EXPECT_EQ(std::memcmp(dst, want.data(), bytes), 0);
  } else {
    EXPECT_EQ(std::memcmp(dst, c.inPlace ? data.data() : prior.data(), bytes), 0) << "declined, yet written";
    if (!c.inPlace) {
      EXPECT_EQ(std::memcmp(src, data.data(), bytes), 0);
    }
  }
  return took;
}

// Plans of every module kind: 4 (60: 5 3 | 4, 20, 36, 100), 5 (45, odd, not blocked), 2 (50), 8 after an
// odd count (24, 120) and an even one (96), 16 (48), 6 (30), 7 (35), 11 (33), 13 (39).
const int kLengths[] = {60, 45, 50, 24, 120, 96, 48, 30, 35, 33, 39, 20, 36, 100};

TEST(FourierKernels, BoundedLanesEqualTheLanesForAllInputs) {
  GuardedArena a, b, bufA;
  for (int n : kLengths) {
    const Spec1D s(n, kFlags[n % 4]);
    ASSERT_NE(s.h, nullptr) << n;
    int k = 0;
    for (const Case& c : cases()) {
      const Extent e = extentOf(c, n);
      std::vector<Wyq8u> data(static_cast<size_t>(e.bytes));
      std::vector<float> f(data.size() / 4);
      // Random magnitudes 1e-6 .. 2e6 and edge values, of which the infinite, NaN and huge ones become
      // signed zeros (subnormals, normal extremes below 1e30 and zeros stay).
      fillRandom(f.data(), f.size(), 97 * n + k, 0.1);
      for (float& v : f)
        if (!(std::fabs(v) <= 1e30f)) v = std::signbit(v) ? -0.0f : 0.0f;
      std::memcpy(data.data(), f.data(), data.size() & ~size_t{3});
      const RoundingMode& m = kRoundingModes[k % 4];
      const Guard g = k % 2 ? Guard::Before : Guard::After;
      guardNote("bounded lanes n %d form %d width %d used %d %s %s", n, static_cast<int>(c.form), c.width, c.used,
                c.inv ? "inverse" : "forward", m.name);
      SCOPED_TRACE(testing::Message() << "n " << n << " form " << static_cast<int>(c.form) << " width " << c.width
                                      << " used " << c.used << (c.inPlace ? " in place" : "") << " " << m.name);
      std::fesetround(m.mode);
      const bool took = compareForms(s.h, c, n, data, e, g, a, b, bufA);
      std::fesetround(FE_TONEAREST);
      EXPECT_TRUE(took);
      ++k;
      if (HasFailure()) return;
    }
  }
}

TEST(FourierKernels, BoundedLanesDeclineUnboundedLanes) {
  GuardedArena a, b, bufA;
  const float kBound = 0x1p108f;
  struct Value {
    float v;
    bool taken;
  };
  const Value kValues[] = {{kBound, true}, {-kBound, true}, {std::nextafter(kBound, INFINITY), false},
                           {INFINITY, false}, {-INFINITY, false}, {NAN, false}};
  for (int n : {60, 45}) {
    const Spec1D s(n, FftNoScale);
    ASSERT_NE(s.h, nullptr);
    for (const Case& c : cases()) {
      const Extent e = extentOf(c, n);
      const int lanes = c.form == Form::kColumnBlock ? kLaneCols : c.used;
      for (int l = 0; l < lanes; ++l)
        for (const Value& v : kValues)
          for (int part : {0, 1}) {
            // Zeros, the value at one place of lane l (its real or imaginary part).
            std::vector<float> f(static_cast<size_t>(e.bytes) / 4, 0.0f);
            const int i = (7 * l + 3) % n;
            const intptr_t at = c.form == Form::kRows ? l * e.step + 8 * i : i * e.step + 8 * l;
            std::vector<Wyq8u> data(static_cast<size_t>(e.bytes));
            std::memcpy(data.data(), f.data(), f.size() * 4);
            std::memcpy(data.data() + at + 4 * part, &v.v, 4);
            guardNote("bounded lanes decline n %d form %d used %d lane %d value %g", n, static_cast<int>(c.form),
                      c.used, l, v.v);
            SCOPED_TRACE(testing::Message() << "n " << n << " form " << static_cast<int>(c.form) << " used " << c.used
                                            << (c.inPlace ? " in place" : "") << " lane " << l << " value " << v.v);
            EXPECT_EQ(compareForms(s.h, c, n, data, e, (l + part) % 2 ? Guard::Before : Guard::After, a, b, bufA),
                      v.taken);
            if (HasFailure()) return;
          }
    }
  }
}

// The one-dimensional specs of the two-dimensional DFT specs hold every stage's twiddles in the narrow
// records that the lanes read (TwMap without the flag), each value the twiddle of its column and branch,
// and no wide-record flag: complex and real, sides equal and apart, at lengths whose plain one-dimensional
// specs the build of the wide records lays out wide (checked there), and lengths beside them.
// Whether the one-dimensional complex spec of n, as its own Init lays it out, carries the wide records.
bool plainIsWide(int n) {
  int32_t s, i, w;
  EXPECT_EQ(WYQ_FN(wyqsDFTGetSize_C_32fc)(n, FftNoScale, HintNone, &s, &i, &w), StatusOk);
  std::vector<Wyq8u> spec(s + 64), init(i + 64);
  EXPECT_EQ(WYQ_FN(wyqsDFTInit_C_32fc)(n, FftNoScale, HintNone, spec.data(), init.data()), StatusOk);
  return image::fourier::alignUp64(reinterpret_cast<const dft::DftSpec<float>*>(spec.data()))->wideTw != 0;
}

TEST(FourierKernels, TwoDimensionalSpecsHoldTheNarrowRecords) {
  struct Side {
    int W, H;
  };
  bool sawWide = false;
  for (const Side& z : {Side{120, 120}, Side{240, 96}, Side{48, 360}, Side{60, 80}, Side{45, 24}})
    for (bool real : {false, true}) {
      int32_t s, i, w;
      const auto getSize = real ? WYQ_FN(wyqiDFTGetSize_R_32f) : WYQ_FN(wyqiDFTGetSize_C_32fc);
      const auto initFn = real ? WYQ_FN(wyqiDFTInit_R_32f) : WYQ_FN(wyqiDFTInit_C_32fc);
      ASSERT_EQ(getSize(z.W, z.H, FftNoScale, HintNone, &s, &i, &w), StatusOk);
      std::vector<Wyq8u> mem(s + 64), init(i + 64);
      auto* spec = reinterpret_cast<ImgFourierSpec*>(mem.data() + 5);
      ASSERT_EQ(initFn(z.W, z.H, FftNoScale, HintNone, spec, init.data()), StatusOk);
      const ImgFourierSpec* hdr = specAt(spec);
      struct Part {
        const void* p;
        bool real;
        int len;
      };
      const Part parts[] = {{hdr->rowSpecC, false, z.W}, {hdr->colSpecC, false, z.H},
                            {hdr->rowSpecR, true, z.W}, {hdr->colSpecR, true, z.H}};
      for (const Part& part : parts) {
        if (!part.p) continue;
        SCOPED_TRACE(testing::Message() << z.W << "x" << z.H << (real ? " real" : " complex") << ", its "
                                        << (part.real ? "real" : "complex") << " spec of " << part.len);
        const auto* h = image::fourier::alignUp64(static_cast<const dft::DftSpec<float>*>(part.p));
        ASSERT_EQ(h->len, part.len);
        EXPECT_EQ(h->wideTw, 0);
        if (!part.real) sawWide |= plainIsWide(part.len);
        if (!h->primeFact) continue;
        for (int32_t k = 0; k <= h->lastStage; ++k) {
          const int32_t f = h->stages[k].factor, l = h->stages[k].subLen;
          const dft::TwMap map = dft::TwMap::of<float>(f, l, h->realOdd != 0);
          const float* tw = h->at<float>(h->stages[k].twiddles);
          for (int32_t c = 0; c < l; ++c) {
            if (!map.has(c)) continue;
            for (int32_t q = map.j0; q < f; ++q) {
              const double a = -2 * M_PI * q * c / (static_cast<double>(f) * l);
              const int64_t at = map.re(c, q);
              ASSERT_NEAR(tw[at], std::cos(a), 1e-6) << "stage " << k << " column " << c << " branch " << q;
              ASSERT_NEAR(tw[at + map.imOff], std::sin(a), 1e-6) << "stage " << k << " column " << c << " branch " << q;
            }
          }
        }
      }
    }
  if (dft::kWideTables) {
    EXPECT_TRUE(sawWide) << "no length here whose plain spec takes the wide records";
  }
}

}  // namespace
