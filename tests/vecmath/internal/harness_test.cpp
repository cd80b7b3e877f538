// The vector-math kernel frame: argument tests, the environment variants, the special-element protocol
// and the status rule, and the two shared loop shapes.
#include "vecmath/harness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "support/sweeps.h"
#include "vecmath/fp_state.h"

using namespace wyq::WYQ_CODE;
using wyq::test::SentinelBuffer;
namespace t = wyq::test::vm;

namespace {

struct Recorded {
  vm::ErrorReport r;
  double atReport;  // the destination element when the sink was called
};

// Records every report and, for code 19, replaces the destination element (which the frame must then
// take as the result).
struct RecordingSink {
  std::vector<Recorded> got;
  double* dst = nullptr;
  vm::ErrorSink sink{&RecordingSink::report, this};
  static void report(void* ctx, const vm::ErrorReport& r) {
    auto* self = static_cast<RecordingSink*>(ctx);
    double* d = static_cast<double*>(const_cast<void*>(r.dst1));
    self->got.push_back({r, d[r.index]});
    if (r.code == WarnDomain) d[r.index] = 777.0;
  }
};

TEST(VmHarness, ArgumentTestsLengthFirstThenPointersInOrder) {
  int x = 0;
  const struct {
    int32_t len;
    const void *a, *b, *c;
    StatusCode want;
  } cases[] = {
      {0, nullptr, nullptr, nullptr, ErrSize},
      {-5, &x, &x, &x, ErrSize},
      {INT32_MIN, &x, nullptr, &x, ErrSize},
      {1, nullptr, &x, &x, ErrNullPointer},
      {1, &x, nullptr, &x, ErrNullPointer},
      {7, &x, &x, nullptr, ErrNullPointer},
      {1, &x, &x, &x, StatusOk},
  };
  for (const auto& c : cases) EXPECT_EQ(vm::checkArgs(c.len, c.a, c.b, c.c), c.want) << c.len;
  EXPECT_EQ(vm::checkArgs(3), StatusOk);
}

// What a variant must find inside and leave behind, from the rules of the frame.
struct VariantRule {
  const char* name;
  uint16_t x87Test, x87Want, x87Keep;
  uint32_t mxTest, mxWant, mxKeep;  // mxTest 0: MXCSR untouched
};

template <class Env>
VariantRule ruleOf(const char* name) {
  return {name, Env::kX87Test, Env::kX87Want, Env::kX87Keep, Env::kMxTest, Env::kMxWant, Env::kMxKeep};
}

template <class Env>
void checkVariant(const VariantRule& rule, uint32_t insideMxWant, bool mxReplacesControl) {
  for (const t::CallerState& s : t::kCallerStates) {
    // A variant that leaves MXCSR alone runs under the caller's SSE masks: the overflow raised below
    // would trap where the caller unmasked it.
    if (rule.mxTest == 0 && (s.mx & 0x1400) != 0x1400) continue;
    uint32_t inMx = 0;
    uint16_t inCw = 0;
    const t::AfterCall after = t::underState(s, [&] {
      vm::VmFrame<Env> frame(vm::sinkOf<'d'>(), "test", nullptr, nullptr, nullptr, nullptr);
      inMx = t::mxcsr();
      inCw = t::x87Control();
      // Raise overflow and precision inside the frame: masked, so no trap whatever the caller had.
      volatile double big = 1e300;
      volatile double r = big * big;
      (void)r;
      t::raiseX87Precision();
    });
    SCOPED_TRACE(std::string(rule.name) + ", caller " + s.what);
    // Inside: the x87 word holds the variant's bits, keeping the others.
    const bool cwOk = (s.cw & rule.x87Test) == rule.x87Want;
    EXPECT_EQ(inCw, cwOk ? s.cw : static_cast<uint16_t>((s.cw & rule.x87Keep) | rule.x87Want)) << t::hex(inCw);
    // After: the caller's x87 control word, no x87 exception flag.
    EXPECT_EQ(after.cw, s.cw);
    EXPECT_EQ(after.sw & 0x3F, 0) << t::hex(after.sw);
    if (rule.mxTest == 0) {
      // MXCSR neither set nor restored: the overflow raised inside stays.
      EXPECT_EQ(inMx, s.mx);
      EXPECT_EQ(after.mx, s.mx | 0x28) << t::hex(after.mx);
      continue;
    }
    const bool mxOk = (s.mx & rule.mxTest) == rule.mxWant;
    if (mxOk) {
      EXPECT_EQ(inMx, s.mx);
      // Unchanged: flags 0-4 cleared, the precision flag as the kernel left it (raised here).
      EXPECT_EQ(after.mx, (s.mx & ~0x1Fu) | 0x20u) << t::hex(after.mx);
    } else {
      EXPECT_EQ(inMx & 0xFFC0u, mxReplacesControl ? insideMxWant : ((s.mx | 0x1F80u) & 0xFFC0u)) << t::hex(inMx);
      EXPECT_EQ(inMx & 0x3Fu, s.mx & 0x3Fu) << "entry flags kept while running";
      // Changed: the caller's word exactly, flags raised inside dropped.
      EXPECT_EQ(after.mx, s.mx) << t::hex(after.mx);
    }
  }
}

TEST(VmHarness, EnvironmentVariantsSetAndRestore) {
  checkVariant<vm::EnvStandard>(ruleOf<vm::EnvStandard>("standard"), 0x1F80, true);
  checkVariant<vm::EnvTowardZero>(ruleOf<vm::EnvTowardZero>("toward zero"), 0x7F80, true);
  checkVariant<vm::EnvUpward>(ruleOf<vm::EnvUpward>("upward"), 0x5F80, true);
  checkVariant<vm::EnvDownward>(ruleOf<vm::EnvDownward>("downward"), 0x3F80, true);
  checkVariant<vm::EnvMasksOnly>(ruleOf<vm::EnvMasksOnly>("masks only"), 0, false);
  checkVariant<vm::EnvX87Double>(ruleOf<vm::EnvX87Double>("x87 double"), 0x1F80, true);
  checkVariant<vm::EnvX87DoubleMasksOnly>(ruleOf<vm::EnvX87DoubleMasksOnly>("x87 double, masks"), 0, false);
  checkVariant<vm::EnvX87Extended>(ruleOf<vm::EnvX87Extended>("x87 extended"), 0x1F80, true);
  checkVariant<vm::EnvX87ExtendedMasksOnly>(ruleOf<vm::EnvX87ExtendedMasksOnly>("x87 ext, masks"), 0, false);
  checkVariant<vm::EnvX87Only>(ruleOf<vm::EnvX87Only>("x87 only"), 0, false);
}

TEST(VmHarness, VariantWordsAreTheDefinedOnes) {
  const struct {
    VariantRule r;
    uint16_t x87Test, x87Want;
    uint32_t mxTest, mxWant;
  } rows[] = {
      {ruleOf<vm::EnvStandard>("standard"), 0x3F, 0x3F, 0xFFC0, 0x1F80},
      {ruleOf<vm::EnvTowardZero>("toward zero"), 0x3F, 0x3F, 0xFFC0, 0x7F80},
      {ruleOf<vm::EnvUpward>("upward"), 0x3F, 0x3F, 0xFFC0, 0x5F80},
      {ruleOf<vm::EnvDownward>("downward"), 0x3F, 0x3F, 0xFFC0, 0x3F80},
      {ruleOf<vm::EnvMasksOnly>("masks"), 0x3F, 0x3F, 0x1F80, 0x1F80},
      {ruleOf<vm::EnvX87Double>("x87 double"), 0x0F3F, 0x023F, 0xFFC0, 0x1F80},
      {ruleOf<vm::EnvX87DoubleMasksOnly>("x87 double masks"), 0x0F3F, 0x023F, 0x1F80, 0x1F80},
      {ruleOf<vm::EnvX87Extended>("x87 extended"), 0x0F3F, 0x033F, 0xFFC0, 0x1F80},
      {ruleOf<vm::EnvX87ExtendedMasksOnly>("x87 extended masks"), 0x0F3F, 0x033F, 0x1F80, 0x1F80},
      {ruleOf<vm::EnvX87Only>("x87 only"), 0x0F3F, 0x033F, 0, 0},
  };
  for (const auto& w : rows) {
    EXPECT_EQ(w.r.x87Test, w.x87Test) << w.r.name;
    EXPECT_EQ(w.r.x87Want, w.x87Want) << w.r.name;
    EXPECT_EQ(w.r.mxTest, w.mxTest) << w.r.name;
    EXPECT_EQ(w.r.mxWant, w.mxWant) << w.r.name;
  }
}

// A member of the masked family for the protocol tests: negative inputs are special; the rare-lane
// routine gives -x * 100 and the code -x (so -18 reports 18, -0.5 reports nothing).
struct ProbeKernel {
  using T = double;
  static constexpr int kBlock = 8;
  static constexpr int kInputs = 1;
  static constexpr bool kAlignedHead = true;
  static constexpr double kFiller = 1.0;
  static inline int64_t lanesComputed = 0;
  static void compute(const double* a, const double*, double* out) {
    for (int j = 0; j < kBlock; ++j) out[j] = a[j] + 0.5;
    lanesComputed += kBlock;
  }
  static uint32_t specialMask(const double* a, const double*) {
    uint32_t m = 0;
    for (int j = 0; j < kBlock; ++j) m |= (a[j] < 0 ? 1u : 0u) << j;
    return m;
  }
  static int32_t rare(const double* a, const double*, double* slot) {
    *slot = -*a * 100;
    return *a <= -1 ? static_cast<int32_t>(-*a) : 0;
  }
};

// The same member with wide runs of three blocks, copied out in registers: it must compute the same lanes
// (the filler lanes of the head and the tail among them, whose arithmetic raises flags the caller sees).
struct ProbeWide : ProbeKernel {
  static constexpr int kWide = 3 * kBlock;
  static constexpr bool kRegisterCopy = true;
  static uint32_t computeMaskedWide(const double* a, const double* b, double* out) {
    uint32_t m = 0;
    for (int k = 0; k < kWide; k += kBlock) {
      compute(a + k, b, out + k);
      m |= specialMask(a + k, b) << k;
    }
    return m;
  }
};

struct ProbeScreened {
  using T = double;
  static constexpr int kBlock = 4;
  static bool screen(const double* s) { return s[0] >= 0 && s[1] >= 0 && s[2] >= 0 && s[3] >= 0; }
  static void block(const double* s, double* d) {
    double t[4];
    for (int j = 0; j < 4; ++j) t[j] = s[j] + 0.5;
    for (int j = 0; j < 4; ++j) d[j] = t[j];
  }
  static int32_t scalar(const double* s, double* r) {
    *r = *s >= 0 ? *s + 0.5 : -*s * 100;
    return *s <= -1 ? static_cast<int32_t>(-*s) : 0;
  }
};

// Compute-first block loops: the block path adds 0.5, the per-element path 0.25, so the results show
// which path served each element; negative elements fail their block.
template <vm::ResumeRule Rule>
struct ProbeComputeFirst {
  using T = double;
  static constexpr int kBlock = 4;
  static constexpr vm::ResumeRule kResume = Rule;
  static bool compute(const double* s, double* out) {
    bool pass = true;
    for (int j = 0; j < 4; ++j) out[j] = s[j] + 0.5, pass &= s[j] >= 0;
    return pass;
  }
  static int32_t scalar(const double* s, double* r) {
    *r = *s + 0.25;
    return *s < 0 ? WarnDomain : 0;
  }
};

template <class K>
StatusCode runProbe(const vm::ErrorSink& sink, const double* src, double* dst, int32_t len) {
  if (const StatusCode e = vm::checkArgs(len, src, dst)) return e;
  vm::VmFrame<vm::EnvStandard> frame(sink, "probe", src, src, dst, dst);
  if constexpr (std::is_base_of_v<ProbeKernel, K>)
    vm::runMasked<K>(frame, src, static_cast<const double*>(nullptr), dst, len);
  else
    vm::runScreened<K>(frame, src, dst, len);
  return frame.status();
}

template <class K>
void checkProtocol(const char* shape) {
  SCOPED_TRACE(shape);
  // Elements 3 and 9 special with codes 18 and 19, then swapped; 5 special without a code.
  const struct {
    double at3, at9;
    StatusCode status;
  } cases[] = {{-18, -19, WarnDomain}, {-19, -18, WarnSingularity}};
  for (const auto& c : cases) {
    std::vector<double> src(12, 2.0), dst(12, 0.0);
    src[3] = c.at3;
    src[9] = c.at9;
    src[5] = -0.5;
    RecordingSink rec;
    EXPECT_EQ(runProbe<K>(rec.sink, src.data(), dst.data(), 12), c.status);
    ASSERT_EQ(rec.got.size(), 2u);
    EXPECT_EQ(rec.got[0].r.index, 3);
    EXPECT_EQ(rec.got[1].r.index, 9);
    EXPECT_EQ(rec.got[0].r.code, static_cast<int32_t>(-c.at3));
    EXPECT_EQ(rec.got[1].r.code, static_cast<int32_t>(-c.at9));
    for (const Recorded& g : rec.got) {
      EXPECT_EQ(g.r.src1, src.data());
      EXPECT_EQ(g.r.src2, src.data());
      EXPECT_EQ(g.r.dst1, dst.data());
      EXPECT_EQ(g.r.dst2, dst.data());
      EXPECT_STREQ(g.r.name, "probe");
      // The result stood in the destination before the sink ran.
      EXPECT_EQ(g.atReport, -src[g.r.index] * 100);
    }
    // What the sink left (777 for code 19) is the final result.
    EXPECT_EQ(dst[3], c.at3 == -19 ? 777.0 : 1800.0);
    EXPECT_EQ(dst[9], c.at9 == -19 ? 777.0 : 1800.0);
    EXPECT_EQ(dst[5], 50.0);
    EXPECT_EQ(dst[0], 2.5);
  }
}

TEST(VmHarness, SpecialElementsReportInIndexOrderAndLastCodeWins) {
  checkProtocol<ProbeKernel>("masked loop");
  checkProtocol<ProbeWide>("masked loop, wide runs");
  checkProtocol<ProbeScreened>("screened loop");
}

// Every length and offset: each element written once, from its own input, nothing outside touched,
// in place too; the special lanes reported with their indices.
template <class K>
void checkShapes(const char* shape) {
  SCOPED_TRACE(shape);
  for (int len : wyq::test::tailLengths())
    for (int off = 0; off < 64; off += 8)
      for (bool inPlace : wyq::test::inPlaceModes()) {
        SentinelBuffer<double> src(len, off), out(len, (off * 3 + 8) % 64);
        std::vector<double> want(len);
        for (int i = 0; i < len; ++i) {
          src[i] = (i % 7 == 5) ? -19.0 : i * 0.25;
          want[i] = src[i] < 0 ? 777.0 : src[i] + 0.5;
        }
        double* dst = inPlace ? src.data() : out.data();
        RecordingSink rec;
        const StatusCode st = runProbe<K>(rec.sink, src.data(), dst, len);
        ASSERT_EQ(st, len > 5 ? WarnDomain : StatusOk) << len;
        ASSERT_EQ(std::memcmp(dst, want.data(), len * sizeof(double)), 0) << "len " << len << " off " << off;
        ASSERT_EQ(rec.got.size(), static_cast<size_t>((len + 1) / 7));
        for (size_t k = 0; k < rec.got.size(); ++k) ASSERT_EQ(rec.got[k].r.index, static_cast<int32_t>(7 * k + 5));
        ASSERT_TRUE(src.intact());
        ASSERT_TRUE(out.intact());
      }
}

TEST(VmHarness, LoopShapesCoverEveryLengthAndOffset) {
  checkShapes<ProbeKernel>("masked loop");
  checkShapes<ProbeWide>("masked loop, wide runs");
  checkShapes<ProbeScreened>("screened loop");
}

TEST(VmHarness, WideRunsComputeTheLanesOfTheBlockForm) {
  for (int len : wyq::test::tailLengths())
    for (int off = 0; off < 64; off += 8) {
      SentinelBuffer<double> src(len, off), out(len, 0);
      for (int i = 0; i < len; ++i) src[i] = i * 0.25;
      int64_t lanes[2];
      for (int k = 0; k < 2; ++k) {
        RecordingSink rec;
        ProbeKernel::lanesComputed = 0;
        if (k == 0) runProbe<ProbeKernel>(rec.sink, src.data(), out.data(), len);
        else runProbe<ProbeWide>(rec.sink, src.data(), out.data(), len);
        lanes[k] = ProbeKernel::lanesComputed;
      }
      ASSERT_EQ(lanes[1], lanes[0]) << "len " << len << " off " << off;
    }
}

// A failing block resumes after the whole block, or (ToMultiple) after single elements until the remaining
// count is a multiple of the block; nothing of a failing block is stored by the block path, in place too.
TEST(VmHarness, ComputeFirstBlocksAndTheirResumeRule) {
  const struct {
    vm::ResumeRule rule;
    int len, bad;
    const char* paths;  // B block path, E per-element path
  } cases[] = {{vm::ResumeRule::Block, 6, 1, "EEEEEE"},       {vm::ResumeRule::ToMultiple, 6, 1, "EEBBBB"},
               {vm::ResumeRule::ToMultiple, 5, 1, "EEEEE"},    {vm::ResumeRule::ToMultiple, 9, 6, "BBBBEEEEE"},
               {vm::ResumeRule::ToMultiple, 11, 0, "EEEBBBBBBBB"}, {vm::ResumeRule::Block, 11, 0, "EEEEBBBBEEE"}};
  for (const auto& c : cases)
    for (bool inPlace : {false, true}) {
      std::vector<double> src(c.len), out(c.len);
      for (int i = 0; i < c.len; ++i) src[i] = i == c.bad ? -1.0 : 2.0 * i;
      const std::vector<double> in = src;
      double* dst = inPlace ? src.data() : out.data();
      const auto run = c.rule == vm::ResumeRule::Block ? &runProbe<ProbeComputeFirst<vm::ResumeRule::Block>>
                                                       : &runProbe<ProbeComputeFirst<vm::ResumeRule::ToMultiple>>;
      EXPECT_EQ(run(vm::sinkOf<'d'>(), src.data(), dst, c.len), WarnDomain);
      for (int i = 0; i < c.len; ++i)
        EXPECT_EQ(dst[i], in[i] + (c.paths[i] == 'B' ? 0.5 : 0.25)) << "len " << c.len << " element " << i;
    }
}

TEST(VmHarness, SinksAreNoOps) {
  double d = 1.5;
  const vm::ErrorReport r{WarnDomain, 0, &d, &d, &d, &d, "x", nullptr};
  for (const vm::ErrorSink* s : {&vm::sinkOf<'s'>(), &vm::sinkOf<'d'>(), &vm::sinkOf<'c'>(), &vm::sinkOf<'z'>()}) {
    s->report(s->context, r);
    EXPECT_EQ(d, 1.5);
  }
  EXPECT_EQ(vm::sinkOf<'s'>().report, &own_wyqs_sError);
  EXPECT_EQ(vm::sinkOf<'z'>().report, &own_wyqs_zError);
}

}  // namespace
