// FFTW (Debian's libfftw3, double precision) as the oracle of the FFT tests, opened at run time so that the
// test programs of both word sizes build without it: the 32-bit tree has no FFTW, and there available()
// is false and the tests fall back to the long-double reference of fft_reference.h.
#ifndef WYQ_TESTS_SIGNAL_TRANSFORM_FFTW_ORACLE_H
#define WYQ_TESTS_SIGNAL_TRANSFORM_FFTW_ORACLE_H

#include <dlfcn.h>

#include <complex>
#include <cstddef>
#include <vector>

namespace wyq::test::fft {

class Fftw {
 public:
  static const Fftw& get() {
    static const Fftw f;
    return f;
  }
  bool available() const { return execute_ != nullptr; }
  // X[k] = sum x[n] e^(sign 2 pi i kn/N), unscaled; x and the result as complex doubles.
  std::vector<std::complex<double>> dft(const std::vector<std::complex<double>>& x, int sign) const {
    std::vector<std::complex<double>> in(x), out(x.size());
    void* p = planDft_(static_cast<int>(x.size()), in.data(), out.data(), sign, kEstimate);
    execute_(p);
    destroy_(p);
    return out;
  }
  // The N/2 + 1 values X[0 .. N/2] of a real signal x.
  std::vector<std::complex<double>> r2c(const std::vector<double>& x) const {
    std::vector<double> in(x);
    std::vector<std::complex<double>> out(x.size() / 2 + 1);
    void* p = planR2c_(static_cast<int>(x.size()), in.data(), out.data(), kEstimate);
    execute_(p);
    destroy_(p);
    return out;
  }
  // The real signal of length n whose spectrum half is X[0 .. n/2] (unscaled inverse).
  std::vector<double> c2r(const std::vector<std::complex<double>>& half, size_t n) const {
    std::vector<std::complex<double>> in(half);
    std::vector<double> out(n);
    void* p = planC2r_(static_cast<int>(n), in.data(), out.data(), kEstimate);
    execute_(p);
    destroy_(p);
    return out;
  }

 private:
  static constexpr unsigned kEstimate = 1u << 6;
  Fftw() {
    void* lib = dlopen("libfftw3.so.3", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return;
    planDft_ = reinterpret_cast<decltype(planDft_)>(dlsym(lib, "fftw_plan_dft_1d"));
    planR2c_ = reinterpret_cast<decltype(planR2c_)>(dlsym(lib, "fftw_plan_dft_r2c_1d"));
    planC2r_ = reinterpret_cast<decltype(planC2r_)>(dlsym(lib, "fftw_plan_dft_c2r_1d"));
    destroy_ = reinterpret_cast<decltype(destroy_)>(dlsym(lib, "fftw_destroy_plan"));
    if (planDft_ && planR2c_ && planC2r_ && destroy_)
      execute_ = reinterpret_cast<decltype(execute_)>(dlsym(lib, "fftw_execute"));
  }
  void* (*planDft_)(int, void*, void*, int, unsigned) = nullptr;
  void* (*planR2c_)(int, double*, void*, unsigned) = nullptr;
  void* (*planC2r_)(int, void*, double*, unsigned) = nullptr;
  void (*destroy_)(void*) = nullptr;
  void (*execute_)(void*) = nullptr;
};

}  // namespace wyq::test::fft

#endif
