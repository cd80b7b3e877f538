// The reports of the inverse error-function kernels through a recording sink: poles (18) and domain
// errors (19) once each, in index order, across blocks and tails, each made after the element's result
// was stored, the later one's code the status; NaN, the tiny arguments and the far tail report nothing.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "vecmath/dispatch.h"
#include "vecmath/recorder.h"

using namespace wyq::WYQ_CODE;
using namespace wyq::test::vm;

namespace {

template <class T>
struct Family {
  const char* name;
  SinkUnary<T> k[3];
  T pole, domain, silent;  // a pole, an argument outside the domain, a special argument without a code
  T fill;
};

template <class T>
void checkFamily(const Family<T>& f) {
  for (int len : {2, 7, 21, 40}) {
    const int i = len > 2 ? 3 : 0, j = len - 1;
    for (SinkUnary<T> k : f.k) {
      checkReports<T>(k, f.name, with(len, i, f.pole, j, f.domain, f.fill), {{i, 18}, {j, 19}});
      checkReports<T>(k, f.name, with(len, i, f.domain, j, f.pole, f.fill), {{i, 19}, {j, 18}});
      checkReports<T>(k, f.name, with(len, i, std::numeric_limits<T>::quiet_NaN(), j, f.silent, f.fill), {});
    }
  }
}

TEST(VmErfInvReports, PolesAndDomainErrorsInIndexOrder) {
  checkFamily<float>({"ErfInv 32f", {own_wyqs_sErfInv_R2LAynn, own_wyqs_sErfInv_R2HAynn, own_wyqs_sErfInv_R2EPnnn},
                      -1.0f, 1.5f, 1e-40f, 0.75f});
  checkFamily<double>({"ErfInv 64f", {own_wyqs_dErfInv_R2LAynn, own_wyqs_dErfInv_R2HAynn, own_wyqs_dErfInv_R2EPnnn},
                       1.0, -2.0, 1e-310, 0.75});
  checkFamily<float>({"ErfcInv 32f", {own_wyqs_sErfcInv_R2LAynn, own_wyqs_sErfcInv_R2HAynn, own_wyqs_sErfcInv_R2EPnnn},
                      2.0f, -1.0f, 1e-40f, 0.75f});
  checkFamily<double>({"ErfcInv 64f", {own_wyqs_dErfcInv_R2LAynn, own_wyqs_dErfcInv_R2HAynn, own_wyqs_dErfcInv_R2EPnnn},
                       0.0, 2.5, 1e-310, 0.75});
  checkFamily<float>({"CdfNormInv 32f",
                      {own_wyqs_sCdfNormInv_R2LAynn, own_wyqs_sCdfNormInv_R2HAynn, own_wyqs_sCdfNormInv_R2EPnnn},
                      0.0f, 1.5f, 1e-40f, 0.75f});
  checkFamily<double>({"CdfNormInv 64f",
                       {own_wyqs_dCdfNormInv_R2LAynn, own_wyqs_dCdfNormInv_R2HAynn, own_wyqs_dCdfNormInv_R2EPnnn},
                       1.0, -1.0, 1e-310, 0.75});
}

}  // namespace
