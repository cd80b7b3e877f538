// The named row kernels of signal/arith/arith.h (the image library's per-row arithmetic), each against the
// reference of the scale-factor convention: every scale argument its class admits, every tail length of
// the widest vector and some longer rows, destinations and sources at moving offsets with sentinel
// margins, in place and out of place.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "signal/arith/arith.h"
#include "signal/arith/arith_reference.h"
#include "support/buffers.h"
#include "support/compare.h"
#include "support/random.h"
#include "support/sweeps.h"

using namespace wyq::WYQ_CODE;
using namespace wyq::test;
using namespace wyq::test::arith;

namespace {

enum class K { Plain, One, Pos, Neg, Bound };

int64_t exactOf(const std::string& op, int64_t x, int64_t y) {
  if (op == "OpAdd") return x + y;
  if (op == "OpSub") return y - x;
  if (op == "OpSubC") return x - y;
  return x * y;  // OpMul
}

// H and L of an operation on T, from the convention's ranges of the exact results.
template <class T>
void limitsOf(const std::string& op, int32_t* H, int32_t* L) {
  const bool u8 = std::is_same_v<T, Wyq8u>;
  if (op == "OpMul") {
    *H = u8 ? 16 : 30;
    *L = u8 ? 7 : 15;
  } else {
    *H = u8 ? (op == "OpAdd" ? 9 : 8) : 16;
    *L = u8 ? 7 : 15;
  }
}

// run(a, b, c, d, len, p): the kernel on sources a (and b, or the constant c), writing d.
template <class T, class Run>
void checkKernel(const char* name, const char* op, K k, bool constant, Run run) {
  int32_t H, L;
  limitsOf<T>(op, &H, &L);
  std::vector<int32_t> params;
  if (k == K::Pos)
    for (int32_t p = 2; p <= H; ++p) params.push_back(p);
  else if (k == K::Neg)
    for (int32_t p = 1; p <= L; ++p) params.push_back(p);
  else
    params.push_back(0);
  std::vector<int> lens = tailLengths();
  lens.push_back(1000);
  const T consts[] = {0, 1, 5, std::numeric_limits<T>::max(), std::numeric_limits<T>::min(),
                      static_cast<T>(std::numeric_limits<T>::max() / 3)};
  for (int32_t p : params)
    for (int len : lens) {
      const size_t n = static_cast<size_t>(len);
      const T c = consts[(len + p) % 6];
      SentinelBuffer<T> a(n, (len * 3) % 64), b(n, (len * 7 + 1) % 64), d(n, (len * 5 + p) % 64);
      fillRandom(a.data(), n, 17u * len + p, 0.25);
      fillRandom(b.data(), n, 19u * len + p, 0.25);
      const std::vector<T> a0(a.data(), a.data() + n), b0(b.data(), b.data() + n);
      const int32_t sf = k == K::Plain ? 0 : k == K::One ? 1 : k == K::Pos ? p : k == K::Neg ? -p : -(L + 1);
      const int32_t cUsed = std::string(name).find("AddC_8u") != std::string::npos && k == K::Bound ? 0 : c;
      std::vector<T> want(n);
      for (size_t i = 0; i < n; ++i)
        want[i] = static_cast<T>(scaledTo<T>(exactOf(op, a0[i], constant ? static_cast<T>(cUsed) : b0[i]), sf));
      run(a.data(), b.data(), static_cast<T>(cUsed), d.data(), len, p);
      ASSERT_TRUE(equalValues(d.data(), want.data(), n)) << name << " len " << len << " p " << p;
      ASSERT_TRUE(d.intact() && a.intact() && b.intact()) << name << " len " << len;
    }
}

#define RUN_VV(name) [](const T* a, const T* b, T, T* d, int32_t n, int32_t) { name(a, b, d, n); }
#define RUN_VVP(name) [](const T* a, const T* b, T, T* d, int32_t n, int32_t p) { name(a, b, d, n, p); }
#define RUN_VVI(name) \
  [](const T* a, const T* b, T, T* d, int32_t n, int32_t) { std::memcpy(d, b, n * sizeof(T)); name(a, d, n); }
#define RUN_VVIP(name) \
  [](const T* a, const T* b, T, T* d, int32_t n, int32_t p) { std::memcpy(d, b, n * sizeof(T)); name(a, d, n, p); }
#define RUN_VC(name) [](const T* a, const T*, T c, T* d, int32_t n, int32_t) { name(a, c, d, n); }
#define RUN_VCP(name) [](const T* a, const T*, T c, T* d, int32_t n, int32_t p) { name(a, c, d, n, p); }
#define RUN_VCI(name) \
  [](const T* a, const T*, T c, T* d, int32_t n, int32_t) { std::memcpy(d, a, n * sizeof(T)); name(c, d, n); }
#define RUN_VCIP(name) \
  [](const T* a, const T*, T c, T* d, int32_t n, int32_t p) { std::memcpy(d, a, n * sizeof(T)); name(c, d, n, p); }
#define RUN_VCB(name) [](const T* a, const T*, T, T* d, int32_t n, int32_t) { name(a, d, n); }
#define RUN_VCBI(name) \
  [](const T* a, const T*, T, T* d, int32_t n, int32_t) { std::memcpy(d, a, n * sizeof(T)); name(d, n); }

#define IS_CONST_VV false
#define IS_CONST_VVP false
#define IS_CONST_VVI false
#define IS_CONST_VVIP false
#define IS_CONST_VC true
#define IS_CONST_VCP true
#define IS_CONST_VCI true
#define IS_CONST_VCIP true
#define IS_CONST_VCB true
#define IS_CONST_VCBI true

#define CHECK_KERNEL(shape, name, cls, op, Type)                                          \
  {                                                                                       \
    using T = Type;                                                                       \
    checkKernel<T>(#name, #op, K::cls, IS_CONST_##shape, RUN_##shape(name));              \
  }

TEST(ArithKernels, AddSubFamiliesOf8uAnd16s) { WYQ_ARITH_ADDSUB_KERNELS(CHECK_KERNEL) }

TEST(ArithKernels, MultiplicationFamiliesOf8uAnd16s) { WYQ_ARITH_MUL_KERNELS(CHECK_KERNEL) }

// The 16u kernels choose the class from the scale factor: every factor below the entries' zero limits.
TEST(ArithKernels, Unsigned16KernelsChooseTheirClass) {
  struct Row {
    const char* name;
    const char* op;
    int32_t top;  // the largest scale factor a caller passes
    void (*vv)(const Wyq16u*, const Wyq16u*, Wyq16u*, int32_t, int32_t);
    void (*vvi)(const Wyq16u*, Wyq16u*, int32_t, int32_t);
    void (*vc)(const Wyq16u*, int32_t, Wyq16u*, int32_t, int32_t);
    void (*vci)(int32_t, Wyq16u*, int32_t, int32_t);
  };
  const Row rows[] = {
      {"Add_16u", "OpAdd", 17, ownps_Add_16u_Sfs, ownps_Add_16u_ISfs, nullptr, nullptr},
      {"Sub_16u", "OpSub", 16, ownps_Sub_16u_Sfs, ownps_Sub_16u_ISfs, nullptr, nullptr},
      {"AddC_16u", "OpAdd", 17, nullptr, nullptr, ownps_AddC_16u_Sfs, ownps_AddC_16u_ISfs},
      {"SubC_16u", "OpSubC", 16, nullptr, nullptr, ownps_SubC_16u_Sfs, ownps_SubC_16u_ISfs},
      {"SubCRev_16u", "OpSub", 16, nullptr, nullptr, ownps_SubCRev_16u_Sfs, ownps_SubCRev_16u_ISfs},
      {"Mul_16u", "OpMul", 16, ownps_Mul_16u_Sfs, nullptr, nullptr, nullptr},
      {"MulC_16u", "OpMul", 16, nullptr, nullptr, ownps_MulC_16u_Sfs, ownps_MulC_16u_ISfs},
  };
  for (const Row& r : rows)
    for (int32_t sf = -18; sf <= r.top; ++sf)
      for (int len : {1, 7, 14, 15, 16, 22, 23, 31, 33, 64, 131, 1000}) {
        const size_t n = static_cast<size_t>(len);
        SentinelBuffer<Wyq16u> a(n, (len + sf + 64) % 64), b(n, (len * 3 + 1) % 64), d(n, (len * 7) % 64);
        fillRandom(a.data(), n, 3u * len + sf, 0.25);
        fillRandom(b.data(), n, 5u * len + sf, 0.25);
        // A constant of 0 reaches the adding kernels below -15 only (the entries fill otherwise).
        const Wyq16u c = (sf < -15 && std::string(r.op) != "OpSubC") ? 0 : static_cast<Wyq16u>(len * 977 + 3);
        std::vector<Wyq16u> want(n), io(b.data(), b.data() + n);
        for (size_t i = 0; i < n; ++i)
          want[i] = static_cast<Wyq16u>(scaledTo<Wyq16u>(exactOf(r.op, a[i], r.vv ? b[i] : c), sf));
        if (r.vv) {
          r.vv(a.data(), b.data(), d.data(), len, sf);
          ASSERT_TRUE(equalValues(d.data(), want.data(), n)) << r.name << " len " << len << " sf " << sf;
          if (r.vvi) {
            r.vvi(a.data(), b.data(), len, sf);
            ASSERT_TRUE(equalValues(b.data(), want.data(), n)) << r.name << "_I len " << len << " sf " << sf;
          }
        } else {
          r.vc(a.data(), c, d.data(), len, sf);
          ASSERT_TRUE(equalValues(d.data(), want.data(), n)) << r.name << " len " << len << " sf " << sf;
          r.vci(c, a.data(), len, sf);
          ASSERT_TRUE(equalValues(a.data(), want.data(), n)) << r.name << "_I len " << len << " sf " << sf;
        }
        ASSERT_TRUE(a.intact() && b.intact() && d.intact()) << r.name;
      }
}

// 16u products whose low half is 0xFFFF, where halving carries into the high half, and products at the
// saturation edges of sf 0 and 1, at every tail of the widest vector.
TEST(ArithKernels, Unsigned16ProductsAtTheCarryAndSaturationEdges) {
  std::vector<Wyq16u> x, y;
  for (uint32_t v = 1; v < 65536; v += 2 * 257) {  // odd v: v * (-1 / v mod 2^16) ends in 0xFFFF
    uint32_t inv = v;
    for (int k = 0; k < 4; ++k) inv = inv * (2 - v * inv);  // Newton steps for the inverse mod 2^32
    x.push_back(static_cast<Wyq16u>(v));
    y.push_back(static_cast<Wyq16u>(0u - inv));
  }
  const uint32_t edges[][2] = {{65535, 65535}, {65535, 1}, {65535, 2}, {32768, 4}, {65535, 3}, {256, 256}, {255, 257}, {0, 65535}};
  for (const auto& e : edges) x.push_back(static_cast<Wyq16u>(e[0])), y.push_back(static_cast<Wyq16u>(e[1]));
  for (int32_t sf = 0; sf <= 1; ++sf)
    for (int len = 1; len <= static_cast<int>(x.size()); ++len) {
      const size_t n = static_cast<size_t>(len);
      std::vector<Wyq16u> d(n), want(n);
      for (size_t i = 0; i < n; ++i) want[i] = static_cast<Wyq16u>(scaledTo<Wyq16u>(exactOf("OpMul", x[i], y[i]), sf));
      ownps_Mul_16u_Sfs(x.data(), y.data(), d.data(), len, sf);
      ASSERT_TRUE(equalValues(d.data(), want.data(), n)) << "len " << len << " sf " << sf;
    }
}

}  // namespace
