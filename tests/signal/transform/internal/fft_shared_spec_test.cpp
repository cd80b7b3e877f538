// The FFT specs the convolution and correlation entries share: the same tables as the spec a call builds
// in its buffer, shared only in the power-up MXCSR, the build's exception flags raised on every use, a
// full arena and a slot being built answered with nullptr, and threads racing for one spec.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "signal/transform/fft/fft.h"
#include "signal/transform/fft/shared_spec.h"
#include "signal/transform/internal/fft_entries.h"
#include "wyq/wyqsignal.h"

using namespace wyq::WYQ_CODE;
using namespace wyq::WYQ_CODE::fft;

namespace {

constexpr SharedKind kKinds[] = {SharedKind::R_32f, SharedKind::R_64f, SharedKind::C_32fc, SharedKind::C_64fc};
const char* name(SharedKind k) {
  switch (k) {
    case SharedKind::R_32f: return "R_32f";
    case SharedKind::R_64f: return "R_64f";
    case SharedKind::C_32fc: return "C_32fc";
    case SharedKind::C_64fc: return "C_64fc";
  }
  return "?";
}
bool isDouble(SharedKind k) { return k == SharedKind::R_64f || k == SharedKind::C_64fc; }

void sizes(SharedKind k, int order, int32_t* s, int32_t* i) {
  int32_t w = 0;
  StatusCode st = StatusOk;
  switch (k) {
    case SharedKind::R_32f: st = WYQ_FN(wyqsFFTGetSize_R_32f)(order, FftScaleInv, HintNone, s, i, &w); break;
    case SharedKind::R_64f: st = WYQ_FN(wyqsFFTGetSize_R_64f)(order, FftScaleInv, HintNone, s, i, &w); break;
    case SharedKind::C_32fc: st = WYQ_FN(wyqsFFTGetSize_C_32fc)(order, FftScaleInv, HintNone, s, i, &w); break;
    case SharedKind::C_64fc: st = WYQ_FN(wyqsFFTGetSize_C_64fc)(order, FftScaleInv, HintNone, s, i, &w); break;
  }
  ASSERT_EQ(st, StatusOk);
}

// The spec a call builds in its own (zeroed) buffer.
struct OwnSpec {
  std::vector<Wyq8u> mem, init;
  const void* spec = nullptr;
  int32_t bytes = 0;
  OwnSpec(SharedKind k, int order) {
    int32_t i = 0;
    sizes(k, order, &bytes, &i);
    mem.assign(static_cast<size_t>(bytes), 0);
    init.assign(static_cast<size_t>(i) + 64, 0);
    void* p = nullptr;
    StatusCode st = StatusOk;
    switch (k) {
      case SharedKind::R_32f:
        st = WYQ_FN(wyqsFFTInit_R_32f)(reinterpret_cast<FFTSpec_R_32f**>(&p), order, FftScaleInv, HintNone,
                                       mem.data(), init.data());
        break;
      case SharedKind::R_64f:
        st = WYQ_FN(wyqsFFTInit_R_64f)(reinterpret_cast<FFTSpec_R_64f**>(&p), order, FftScaleInv, HintNone,
                                       mem.data(), init.data());
        break;
      case SharedKind::C_32fc:
        st = WYQ_FN(wyqsFFTInit_C_32fc)(reinterpret_cast<FFTSpec_C_32fc**>(&p), order, FftScaleInv, HintNone,
                                        mem.data(), init.data());
        break;
      case SharedKind::C_64fc:
        st = WYQ_FN(wyqsFFTInit_C_64fc)(reinterpret_cast<FFTSpec_C_64fc**>(&p), order, FftScaleInv, HintNone,
                                        mem.data(), init.data());
        break;
    }
    EXPECT_EQ(st, StatusOk);
    spec = p;
  }
};

// The header with each table pointer as its offset from the header (-1 for none), every table pointer
// inside [h, h + limit), then the bytes behind the header up to limit.
template <class T>
std::vector<Wyq8u> image(const void* spec, int64_t limit) {
  FftHeader<T> h;
  std::memcpy(&h, spec, sizeof h);
  const Wyq8u* at = static_cast<const Wyq8u*>(spec);
  std::vector<Wyq8u> out;
  const auto off = [&](const void* t) {
    int64_t o = -1;
    if (t) {
      o = static_cast<const Wyq8u*>(t) - at;
      EXPECT_TRUE(o >= 0 && o < limit) << "a table outside the spec block";
    }
    const Wyq8u* b = reinterpret_cast<const Wyq8u*>(&o);
    out.insert(out.end(), b, b + sizeof o);
  };
  off(h.bitRevTab), off(h.twdTab), off(h.reservedTab[0]), off(h.reservedTab[1]), off(h.realRecTab);
  off(h.ccsRecTab), off(h.stepTwdTab[0]), off(h.stepTwdTab[1]), off(h.stepTwdTab[2]);
  h.bitRevTab = nullptr, h.twdTab = nullptr, h.reservedTab[0] = h.reservedTab[1] = nullptr;
  h.realRecTab = h.ccsRecTab = nullptr, h.stepTwdTab[0] = h.stepTwdTab[1] = h.stepTwdTab[2] = nullptr;
  const Wyq8u* hb = reinterpret_cast<const Wyq8u*>(&h);
  out.insert(out.end(), hb, hb + sizeof h);
  out.insert(out.end(), at + sizeof h, at + limit);
  return out;
}
std::vector<Wyq8u> image(SharedKind k, const void* spec, int32_t specBytes) {
  // The header sits at most 63 bytes into a block of specBytes, which includes that slack.
  const int64_t limit = int64_t{specBytes} - 64;
  return isDouble(k) ? image<double>(spec, limit) : image<float>(spec, limit);
}

struct Share {
  std::vector<Wyq8u> mem;
  SpecShare s{};
  explicit Share(intptr_t bytes) : mem(static_cast<size_t>(bytes) + 64) {
    s.arena = mem.data() + (64 - reinterpret_cast<uintptr_t>(mem.data()) % 64) % 64;
    s.arenaBytes = bytes;
  }
};

struct Mxcsr {
  unsigned saved = _mm_getcsr();
  ~Mxcsr() { _mm_setcsr(saved); }
};

TEST(FftSharedSpec, TablesEqualTheSpecACallBuilds) {
  Share share(intptr_t{24} << 20);
  std::vector<std::pair<const void*, std::vector<Wyq8u>>> built;
  for (SharedKind k : kKinds)
    for (int order = 0; order <= 18; ++order) {
      SCOPED_TRACE(::testing::Message() << name(k) << " order " << order);
      const OwnSpec own(k, order);
      std::vector<Wyq8u> scratch(own.init.size(), 0);
      const void* s = sharedSpec(&share.s, k, order, scratch.data());
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(reinterpret_cast<uintptr_t>(s) % 64, 0u);
      EXPECT_TRUE(image(k, s, own.bytes) == image(k, own.spec, own.bytes));
      // The second call hands out the same spec, whatever its initialisation buffer holds.
      std::memset(scratch.data(), 0x5A, scratch.size());
      EXPECT_EQ(sharedSpec(&share.s, k, order, nullptr), s);
      EXPECT_TRUE(image(k, s, own.bytes) == image(k, own.spec, own.bytes));
      built.push_back({s, image(k, own.spec, own.bytes)});
    }
  // No later build wrote over an earlier spec.
  size_t at = 0;
  for (SharedKind k : kKinds)
    for (int order = 0; order <= 18; ++order, ++at) {
      int32_t bytes = 0, init = 0;
      sizes(k, order, &bytes, &init);
      EXPECT_TRUE(image(k, built[at].first, bytes) == built[at].second) << name(k) << " order " << order;
    }
  // The library's own share holds the same tables.
  for (SharedKind k : kKinds)
    for (int order : {6, 13, 17}) {
      const OwnSpec own(k, order);
      std::vector<Wyq8u> scratch(own.init.size(), 0);
      const void* s = sharedSpec(nullptr, k, order, scratch.data());
      ASSERT_NE(s, nullptr) << name(k) << " order " << order;
      EXPECT_EQ(sharedSpec(nullptr, k, order, scratch.data()), s);
      EXPECT_TRUE(image(k, s, own.bytes) == image(k, own.spec, own.bytes)) << name(k) << " order " << order;
    }
}

TEST(FftSharedSpec, SharedOnlyInThePowerUpControlWord) {
  Mxcsr keep;
  Share share(intptr_t{1} << 20);
  std::vector<Wyq8u> scratch(1 << 16);
  // Directed rounding, flush-to-zero, denormals-are-zero, an unmasked exception: nothing shared, no slot
  // taken.
  for (unsigned word : {0x3F80u, 0x5F80u, 0x7F80u, 0x9F80u, 0x1FC0u, 0x1D80u, 0x1780u}) {
    _mm_setcsr(word);
    EXPECT_EQ(sharedSpec(&share.s, SharedKind::R_32f, 13, scratch.data()), nullptr) << std::hex << word;
    _mm_setcsr(0x1F80);
  }
  EXPECT_EQ(share.s.used, 0);
  // Raised flags do not matter.
  _mm_setcsr(0x1F80 | 0x3F);
  const void* s = sharedSpec(&share.s, SharedKind::R_32f, 13, scratch.data());
  EXPECT_NE(s, nullptr);
  _mm_setcsr(0x1F80);
  EXPECT_EQ(sharedSpec(&share.s, SharedKind::R_32f, 13, scratch.data()), s);
}

TEST(FftSharedSpec, RaisesTheFlagsTheBuildRaised) {
  Mxcsr keep;
  for (SharedKind k : kKinds)
    for (int order : {4, 9, 12, 16}) {
      SCOPED_TRACE(::testing::Message() << name(k) << " order " << order);
      _mm_setcsr(0x1F80);
      const OwnSpec own(k, order);
      const unsigned want = _mm_getcsr() & 0x3F;
      Share share(intptr_t{8} << 20);
      std::vector<Wyq8u> scratch(own.init.size(), 0);
      _mm_setcsr(0x1F80);
      ASSERT_NE(sharedSpec(&share.s, k, order, scratch.data()), nullptr);
      EXPECT_EQ(_mm_getcsr() & 0x3F, want) << "the build";
      _mm_setcsr(0x1F80);
      ASSERT_NE(sharedSpec(&share.s, k, order, scratch.data()), nullptr);
      EXPECT_EQ(_mm_getcsr() & 0x3F, want) << "a later use";
      // Flags raised before stay raised.
      _mm_setcsr(0x1F80 | 0x01);
      ASSERT_NE(sharedSpec(&share.s, k, order, scratch.data()), nullptr);
      EXPECT_EQ(_mm_getcsr() & 0x3F, want | 0x01);
    }
}

TEST(FftSharedSpec, FullArenaAndTakenSlotsGiveNothing) {
  Mxcsr keep;
  _mm_setcsr(0x1F80);
  int32_t s13 = 0, i13 = 0, s6 = 0, i6 = 0;
  sizes(SharedKind::R_64f, 13, &s13, &i13);
  sizes(SharedKind::R_64f, 6, &s6, &i6);
  // Room for order 6 but not for order 13.
  Share share((intptr_t{s6} + 63) / 64 * 64 + 64);
  std::vector<Wyq8u> scratch(static_cast<size_t>(i13) + 64);
  EXPECT_EQ(sharedSpec(&share.s, SharedKind::R_64f, 13, scratch.data()), nullptr);
  EXPECT_EQ(sharedSpec(&share.s, SharedKind::R_64f, 13, scratch.data()), nullptr);
  EXPECT_EQ(share.s.used, 0);
  const void* s = sharedSpec(&share.s, SharedKind::R_64f, 6, scratch.data());
  ASSERT_NE(s, nullptr);
  const OwnSpec own(SharedKind::R_64f, 6);
  EXPECT_TRUE(image(SharedKind::R_64f, s, own.bytes) == image(SharedKind::R_64f, own.spec, own.bytes));
  // A call without the initialisation buffer its order needs leaves the slot to the next one.
  EXPECT_EQ(sharedSpec(&share.s, SharedKind::R_32f, 11, nullptr), nullptr);
  Share roomy(intptr_t{1} << 20);
  EXPECT_EQ(sharedSpec(&roomy.s, SharedKind::R_32f, 11, nullptr), nullptr);
  EXPECT_NE(sharedSpec(&roomy.s, SharedKind::R_32f, 11, scratch.data()), nullptr);
  // A slot taken by a call still building it.
  share.s.state[static_cast<int>(SharedKind::C_32fc)][7] = 1;
  EXPECT_EQ(sharedSpec(&share.s, SharedKind::C_32fc, 7, scratch.data()), nullptr);
}

// Threads that start together on one kind and order: each gets nullptr or the one spec, and the spec is
// the one a call builds; repeated on fresh shares so that the builds race.
TEST(FftSharedSpec, ThreadsRacingForOneSpec) {
  constexpr int kThreads = 6;
  for (SharedKind k : kKinds) {
    const int order = k == SharedKind::R_32f || k == SharedKind::C_32fc ? 13 : 12;
    const OwnSpec own(k, order);
    const std::vector<Wyq8u> want = image(k, own.spec, own.bytes);
    for (int round = 0; round < 12; ++round) {
      Share share(intptr_t{4} << 20);
      std::atomic<int> ready{0};
      // Each thread asks until it is handed the spec and reads it at once (the ones that are too late to
      // build it ask while it is being built, yielding between calls, for up to ten seconds: on a loaded
      // machine the building thread may wait for a processor longer than a fixed count of calls takes).
      const void* got[kThreads] = {};
      int asked[kThreads] = {};
      bool same[kThreads] = {};
      std::vector<std::thread> threads;
      for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
          _mm_setcsr(0x1F80);
          std::vector<Wyq8u> scratch(own.init.size(), 0);
          ready.fetch_add(1);
          while (ready.load() < kThreads) {
          }
          const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
          while (!got[t] && std::chrono::steady_clock::now() < until) {
            got[t] = sharedSpec(&share.s, k, order, scratch.data()), ++asked[t];
            if (!got[t]) std::this_thread::yield();
          }
          same[t] = got[t] && image(k, got[t], own.bytes) == want;
        });
      for (std::thread& t : threads) t.join();
      const void* s = sharedSpec(&share.s, k, order, nullptr);
      ASSERT_NE(s, nullptr);
      int built = 0;
      for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(got[t], s) << name(k) << " thread " << t;
        EXPECT_TRUE(same[t]) << name(k) << " thread " << t << " after " << asked[t] << " calls";
        built += asked[t] == 1;
      }
      EXPECT_GE(built, 1);
      EXPECT_TRUE(image(k, s, own.bytes) == want) << name(k) << " round " << round;
      int32_t specBytes = 0, initBytes = 0;
      sizes(k, order, &specBytes, &initBytes);
      EXPECT_EQ(share.s.used, (specBytes + 63) / 64 * 64) << "one build only";
    }
  }
}

}  // namespace
