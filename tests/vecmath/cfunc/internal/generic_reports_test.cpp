// The overflow reports of the generic complex kernels through a recording sink: only armed elements (every
// input part finite and non-zero) whose stored result has an infinite part report WarnOverflow, once each
// in index order, with the first source (or src again), the second source, the destination twice, a name
// word without text and a pointer to the element's result; the non-reporting kernels return 0 whatever
// they store.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "vecmath/dispatch.h"

using namespace wyq::WYQ_CODE;

namespace {

struct Seen {
  int32_t code, index;
  const void *s1, *s2, *d1, *d2;
  std::string name;
  std::vector<unsigned char> extra, stored;
};

template <class C>
struct Rec {
  std::vector<Seen> got;
  vm::ErrorSink sink{&Rec::report, this};
  static void report(void* ctx, const vm::ErrorReport& r) {
    auto* self = static_cast<Rec*>(ctx);
    ASSERT_NE(r.name, nullptr);
    ASSERT_NE(r.extra, nullptr);
    const auto* e = static_cast<const unsigned char*>(r.extra);
    const auto* d = static_cast<const unsigned char*>(r.dst1) + sizeof(C) * static_cast<size_t>(r.index);
    self->got.push_back({r.code, r.index, r.src1, r.src2, r.dst1, r.dst2, r.name, {e, e + sizeof(C)}, {d, d + sizeof(C)}});
  }
};

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

template <class C>
using SinkOne = StatusCode (*)(const vm::ErrorSink&, const C*, C*, int32_t);

// Runs k on x and expects reports at `want` (and status 12 exactly when there are some).
template <class C>
void expectReports(SinkOne<C> k, std::vector<C> x, const std::vector<int32_t>& want, const char* what) {
  for (bool inPlace : {false, true}) {
    std::vector<C> out(x.size());
    std::vector<C> src = x;
    C* d = inPlace ? src.data() : out.data();
    Rec<C> rec;
    const StatusCode st = k(rec.sink, src.data(), d, static_cast<int32_t>(src.size()));
    EXPECT_EQ(st, want.empty() ? 0 : 12) << what;
    ASSERT_EQ(rec.got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
      const Seen& s = rec.got[i];
      EXPECT_EQ(s.index, want[i]) << what;
      EXPECT_EQ(s.code, 12);
      EXPECT_EQ(s.s1, src.data());
      EXPECT_EQ(s.s2, src.data());
      EXPECT_EQ(s.d1, d);
      EXPECT_EQ(s.d2, d);
      EXPECT_EQ(s.name, "");
      EXPECT_EQ(s.extra, s.stored) << what << ": the extra pointer shows the stored result";
    }
  }
}

TEST(VmComplexGenericReports, OnlyArmedElementsWithAnInfinitePart) {
  const Wyq64fc one{0.5, 0.25};
  // Cos of (1, 100) in 32fc: finite in double, infinite once narrowed.
  expectReports<Wyq32fc>(own_wyqs_cCos_Q0HAynn, {{0.5f, 0.25f}, {1.0f, 100.0f}, {0.5f, 0.25f}, {1.0f, 100.0f}},
                         {1, 3}, "Cos 32fc (1, 100)");
  // A zero, infinite or NaN part disarms the element, whatever it stores.
  expectReports<Wyq64fc>(own_wyqs_zCos_Q0HAynn, {one, {0.0, 1000.0}, {1.0, 1000.0}}, {2}, "Cos 64fc");
  expectReports<Wyq64fc>(own_wyqs_zSinh_Q0HAynn, {{kNaN, 1.0}, {kInf, 1.0}, {800.0, 1.0}, one}, {2}, "Sinh 64fc");
  expectReports<Wyq64fc>(own_wyqs_zCosh_Q0HAynn, {{-800.0, 1.0}, {800.0, 0.0}}, {0}, "Cosh 64fc");
  expectReports<Wyq64fc>(own_wyqs_zSin_Q0HAynn, {{1.0, 800.0}, {1e-310, -800.0}}, {0, 1}, "Sin 64fc subnormal armed");
  expectReports<Wyq32fc>(own_wyqs_cSinh_Q0HAynn, {{100.0f, 1.0f}, {-100.0f, 0.0f}}, {0}, "Sinh 32fc");
  // The non-reporting kernels return 0 with infinities, poles and NaNs.
  expectReports<Wyq64fc>(own_wyqs_zLog10_Q0HAynn, {{0.0, 0.0}, {kInf, 1.0}}, {}, "Log10");
  expectReports<Wyq64fc>(own_wyqs_zTan_Q0HAynn, {{1.0, kInf}, {kNaN, 2.0}}, {}, "Tan");
  expectReports<Wyq32fc>(own_wyqs_cTanh_Q0HAynn, {{1.0f, 1.5707964f}, {1e30f, 1e30f}}, {}, "Tanh");
  expectReports<Wyq64fc>(own_wyqs_zAtanh_Q0HAynn, {{1.0, 0.0}, {-1.0, -0.0}}, {}, "Atanh pole");
  expectReports<Wyq32fc>(own_wyqs_cAtanh_Q0HAynn, {{1.0f, 0.0f}}, {}, "Atanh 32fc pole");
  expectReports<Wyq64fc>(own_wyqs_zAsinh_Q0HAynn, {{1e308, 1e308}, {kInf, 1.0}}, {}, "Asinh");
  expectReports<Wyq64fc>(own_wyqs_zAcosh_Q0HAynn, {{kNaN, kInf}, {-1e308, 1e-308}}, {}, "Acosh");
}

TEST(VmComplexGenericReports, PowersArmOnBothInputs) {
  Rec<Wyq64fc> rec;
  const std::vector<Wyq64fc> base = {{10.0, 1.0}, {10.0, 1.0}, {0.0, 10.0}, {1e200, 1e200}};
  const std::vector<Wyq64fc> expo = {{400.0, 1.0}, {400.0, 0.0}, {400.0, 1.0}, {2.0, 1e-300}};
  std::vector<Wyq64fc> out(base.size());
  EXPECT_EQ(own_wyqs_zPow_Q0HAynn(rec.sink, base.data(), expo.data(), out.data(), 4), 12);
  ASSERT_EQ(rec.got.size(), 2u);
  EXPECT_EQ(rec.got[0].index, 0);
  EXPECT_EQ(rec.got[1].index, 3);
  EXPECT_EQ(rec.got[0].s1, base.data());
  EXPECT_EQ(rec.got[0].s2, expo.data());
  EXPECT_TRUE(std::isinf(out[1].re) || std::isinf(out[1].im));  // real exponent: not armed, yet infinite

  // Powx with a real exponent never reports; with (400, 1) it reports the armed elements, src passed twice.
  Rec<Wyq64fc> rx;
  EXPECT_EQ(own_wyqs_zPowx_Q0HAynn(rx.sink, base.data(), Wyq64fc{2.0, 0.0}, out.data(), 4), 0);
  EXPECT_EQ(own_wyqs_zPowx_Q0HAynn(rx.sink, base.data(), Wyq64fc{400.0, 1.0}, out.data(), 4), 12);
  ASSERT_EQ(rx.got.size(), 3u);
  EXPECT_EQ(rx.got[0].s2, base.data());
  EXPECT_EQ(rx.got[2].index, 3);

  Rec<Wyq32fc> rf;
  const Wyq32fc b32[] = {{3.0f, 4.0f}, {0.0f, 4.0f}};
  Wyq32fc o32[2];
  EXPECT_EQ(own_wyqs_cPowx_Q0HAynn(rf.sink, b32, Wyq32fc{100.0f, 1.0f}, o32, 2), 12);
  ASSERT_EQ(rf.got.size(), 1u);
  EXPECT_EQ(rf.got[0].extra, rf.got[0].stored);
}

}  // namespace
