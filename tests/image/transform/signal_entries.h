// The one-dimensional signal functions the two-dimensional transforms and spectrum functions are built
// on, taken from the signal build of the image build's target, so that tests can compose the expected
// results from them. Plain spec helpers for the one-dimensional FFTs.
#ifndef WYQ_TESTS_IMAGE_TRANSFORM_SIGNAL_ENTRIES_H
#define WYQ_TESTS_IMAGE_TRANSFORM_SIGNAL_ENTRIES_H

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/crossbuild.h"
#include "wyq/wyqimage.h"
#include "wyq/wyqsignal.h"

namespace wyq::test {

// Looks up the one-dimensional signal functions at run time as function pointers and wraps the
// transforms in small objects that own their memory. SignalEntries::get loads the table once; load
// picks a signal build, preferring the one that matches the image build in use, and records
// failures in error. Spec1D, Dft1D and Dct1D follow one path: query sizes, allocate, initialise,
// then transform the caller's array in place. None of them looks at error, so a test runs
// WYQ_NEED_SIGNAL before it builds one or calls a pointer itself.
struct SignalEntries {
  decltype(&wyqsFFTGetSize_C_32fc) getSizeC = nullptr;
  decltype(&wyqsFFTGetSize_R_32f) getSizeR = nullptr;
  decltype(&wyqsFFTInit_C_32fc) initC = nullptr;
  decltype(&wyqsFFTInit_R_32f) initR = nullptr;
  decltype(&wyqsFFTFwd_CToC_32fc) fwdC = nullptr;
  decltype(&wyqsFFTInv_CToC_32fc) invC = nullptr;
  decltype(&wyqsFFTFwd_RToPack_32f) fwdR = nullptr;
  decltype(&wyqsFFTInv_PackToR_32f) invR = nullptr;
  decltype(&wyqsMagnitude_32fc) magnitude = nullptr;
  decltype(&wyqsPhase_32fc) phase = nullptr;
  decltype(&wyqsPolarToCart_32fc) polar = nullptr;
  decltype(&wyqsDFTGetSize_C_32fc) dftSizeC = nullptr;
  decltype(&wyqsDFTGetSize_R_32f) dftSizeR = nullptr;
  decltype(&wyqsDFTInit_C_32fc) dftInitC = nullptr;
  decltype(&wyqsDFTInit_R_32f) dftInitR = nullptr;
  decltype(&wyqsDFTFwd_CToC_32fc) dftFwdC = nullptr;
  decltype(&wyqsDFTInv_CToC_32fc) dftInvC = nullptr;
  decltype(&wyqsDFTFwd_RToPack_32f) dftFwdR = nullptr;
  decltype(&wyqsDFTInv_PackToR_32f) dftInvR = nullptr;
  decltype(&wyqsDCTFwdGetSize_32f) dctSize = nullptr;
  decltype(&wyqsDCTFwdInit_32f) dctInitFwd = nullptr;
  decltype(&wyqsDCTInvInit_32f) dctInitInv = nullptr;
  decltype(&wyqsDCTFwd_32f) dctFwd = nullptr;
  decltype(&wyqsDCTInv_32f) dctInv = nullptr;
  // Stays false when no build matched; the entries then come from the first runnable build, whose
  // result bits may differ.
  bool sameTarget = false;  // the entries come from the image build's own target
  std::string error;

  // The first runnable signal build's entries; error names what is missing.
  static const SignalEntries& get() {
    static const SignalEntries e = load();
    return e;
  }

 private:
  static SignalEntries load() {
    SignalEntries e;
    const std::vector<Build> builds = runnableBuilds("wyqsignal", &e.error);
    if (builds.empty()) {
      // An empty list must still leave error set, because a non-empty error is what
      // WYQ_NEED_SIGNAL tests. The pointers stay null on this return.
      if (e.error.empty()) e.error = "no runnable signal build";
      return e;
    }
    // The signal build of the same target as the image build under test: where a one-dimensional
    // transform's bits differ between targets, the image build composes its own target's transforms.
    size_t pick = 0;
    // dladdr maps the address of an image function back to the file it was loaded from, which
    // identifies the image build in use. If that fails, pick stays 0.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&wyqiFFTGetSize_C_32fc), &info) && info.dli_fname) {
      // Messages from listing the image builds stay out of error, where they would fail tests
      // although the signal entries loaded.
      std::string ignored;
      // realpath resolves links, so two spellings of one file compare equal. It returns malloc
      // memory or null, and free accepts both.
      char* mine = realpath(info.dli_fname, nullptr);
      for (const Build& img : runnableBuilds("wyqimage", &ignored)) {
        char* p = realpath(img.path.c_str(), nullptr);
        const bool same = mine && p && std::string(mine) == p;
        free(p);
        if (!same) continue;
        for (size_t i = 0; i < builds.size(); ++i)
          if (builds[i].code == img.code) {
            pick = i;
            e.sameTarget = true;
          }
      }
      free(mine);
    }
    // The cast takes its type from the field, so nothing checks the name against it: a name paired
    // with the wrong field would compile and be called through a wrong signature.
    auto take = [&](auto& fn, const char* name) {
      void* p = exportOf(builds[pick], name, &e.error);
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(p);
    };
    take(e.getSizeC, "wyqsFFTGetSize_C_32fc");
    take(e.getSizeR, "wyqsFFTGetSize_R_32f");
    take(e.initC, "wyqsFFTInit_C_32fc");
    take(e.initR, "wyqsFFTInit_R_32f");
    take(e.fwdC, "wyqsFFTFwd_CToC_32fc");
    take(e.invC, "wyqsFFTInv_CToC_32fc");
    take(e.fwdR, "wyqsFFTFwd_RToPack_32f");
    take(e.invR, "wyqsFFTInv_PackToR_32f");
    take(e.magnitude, "wyqsMagnitude_32fc");
    take(e.phase, "wyqsPhase_32fc");
    take(e.polar, "wyqsPolarToCart_32fc");
    take(e.dftSizeC, "wyqsDFTGetSize_C_32fc");
    take(e.dftSizeR, "wyqsDFTGetSize_R_32f");
    take(e.dftInitC, "wyqsDFTInit_C_32fc");
    take(e.dftInitR, "wyqsDFTInit_R_32f");
    take(e.dftFwdC, "wyqsDFTFwd_CToC_32fc");
    take(e.dftInvC, "wyqsDFTInv_CToC_32fc");
    take(e.dftFwdR, "wyqsDFTFwd_RToPack_32f");
    take(e.dftInvR, "wyqsDFTInv_PackToR_32f");
    take(e.dctSize, "wyqsDCTFwdGetSize_32f");
    take(e.dctInitFwd, "wyqsDCTFwdInit_32f");
    take(e.dctInitInv, "wyqsDCTInvInit_32f");
    take(e.dctFwd, "wyqsDCTFwd_32f");
    take(e.dctInv, "wyqsDCTInv_32f");
    return e;
  }
};

// A one-dimensional FFT spec with its work buffer (complex or real kind).
struct Spec1D {
  std::vector<Wyq8u> mem, init, work;
  // Set by the init call. A copied Spec1D would keep this pointer while owning a different mem, so
  // use each object where it was built.
  const void* spec = nullptr;
  int32_t specSize = 0, initSize = 0, workSize = 0;
  Spec1D(bool real, int order, int flag) {
    const SignalEntries& s = SignalEntries::get();
    // A constructor cannot use the ASSERT macros, which return a value, so a bad status is
    // recorded and construction goes on.
    EXPECT_EQ((real ? s.getSizeR : s.getSizeC)(order, flag, 0, &specSize, &initSize, &workSize), StatusOk);
    mem.resize(specSize);
    // The extra byte keeps data() non-null when the query reports an init size of 0.
    init.resize(initSize + 1);
    work.resize(workSize + 64);
    if (real) {
      FFTSpec_R_32f* p = nullptr;
      EXPECT_EQ(s.initR(&p, order, flag, 0, mem.data(), init.data()), StatusOk);
      spec = p;
    } else {
      FFTSpec_C_32fc* p = nullptr;
      EXPECT_EQ(s.initC(&p, order, flag, 0, mem.data(), init.data()), StatusOk);
      spec = p;
    }
  }
  // Casts spec to the complex type, so the object must have been built with real = false.
  void c(bool fwd, Wyq32fc* v) {
    const SignalEntries& s = SignalEntries::get();
    auto* p = static_cast<const FFTSpec_C_32fc*>(spec);
    ASSERT_EQ((fwd ? s.fwdC : s.invC)(v, v, p, work.data()), StatusOk);
  }
  // Needs real = true. v holds real samples before a forward call and the packed spectrum after
  // it; the inverse goes the other way.
  void r(bool fwd, float* v) {
    const SignalEntries& s = SignalEntries::get();
    auto* p = static_cast<const FFTSpec_R_32f*>(spec);
    ASSERT_EQ((fwd ? s.fwdR : s.invR)(v, v, p, work.data()), StatusOk);
  }
};

// A one-dimensional DFT spec of any length with its work buffer (complex or real kind).
struct Dft1D {
  std::vector<Wyq8u> mem, init, work;
  int32_t specSize = 0, initSize = 0, workSize = 0;
  Dft1D(bool real, int len, int flag) {
    const SignalEntries& s = SignalEntries::get();
    EXPECT_EQ((real ? s.dftSizeR : s.dftSizeC)(len, flag, 0, &specSize, &initSize, &workSize), StatusOk);
    mem.resize(specSize);
    init.resize(initSize + 1);
    work.resize(workSize + 64);
    // Unlike the FFT init, this one hands back no pointer: the spec is mem itself, which c and r
    // cast to the type chosen by real.
    EXPECT_EQ((real ? s.dftInitR : s.dftInitC)(len, flag, 0, mem.data(), init.data()), StatusOk);
  }
  void c(bool fwd, Wyq32fc* v) {
    const SignalEntries& s = SignalEntries::get();
    auto* p = reinterpret_cast<const DFTSpec_C_32fc*>(mem.data());
    ASSERT_EQ((fwd ? s.dftFwdC : s.dftInvC)(v, v, p, work.data()), StatusOk);
  }
  void r(bool fwd, float* v) {
    const SignalEntries& s = SignalEntries::get();
    auto* p = reinterpret_cast<const DFTSpec_R_32f*>(mem.data());
    ASSERT_EQ((fwd ? s.dftFwdR : s.dftInvR)(v, v, p, work.data()), StatusOk);
  }
};

// A one-dimensional DCT spec of one direction with its work buffer.
struct Dct1D {
  std::vector<Wyq8u> mem, init, work;
  const void* spec = nullptr;
  // Decides which spec type the void pointer holds, so run must cast by the same flag.
  bool fwd;
  Dct1D(int len, bool forward) : fwd(forward) {
    const SignalEntries& s = SignalEntries::get();
    int32_t specSize = 0, initSize = 0, workSize = 0;
    // One query, the forward one, sizes the buffers for both directions.
    EXPECT_EQ(s.dctSize(len, HintNone, &specSize, &initSize, &workSize), StatusOk);
    mem.resize(specSize);
    init.resize(initSize + 1);
    work.resize(workSize + 64);
    if (fwd) {
      DCTFwdSpec_32f* p = nullptr;
      EXPECT_EQ(s.dctInitFwd(&p, len, HintNone, mem.data(), init.data()), StatusOk);
      spec = p;
    } else {
      DCTInvSpec_32f* p = nullptr;
      EXPECT_EQ(s.dctInitInv(&p, len, HintNone, mem.data(), init.data()), StatusOk);
      spec = p;
    }
  }
  void run(float* v) {
    const SignalEntries& s = SignalEntries::get();
    if (fwd)
      ASSERT_EQ(s.dctFwd(v, v, static_cast<const DCTFwdSpec_32f*>(spec), work.data()), StatusOk);
    else
      ASSERT_EQ(s.dctInv(v, v, static_cast<const DCTInvSpec_32f*>(spec), work.data()), StatusOk);
  }
};

}  // namespace wyq::test

// GTEST_FAIL returns from the enclosing function, so use this directly in a test body; inside a
// helper it would end the helper and let the test continue.
#define WYQ_NEED_SIGNAL()                                                             \
  do {                                                                                \
    if (!::wyq::test::SignalEntries::get().error.empty())                             \
      GTEST_FAIL() << "signal entries: " << ::wyq::test::SignalEntries::get().error;  \
  } while (0)

#endif
