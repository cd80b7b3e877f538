// A DFT spec of n points (complex, or real) made as a caller makes one (size query, init), with its work
// buffer, for the internal tests that drive the engines' paths on it.
#ifndef WYQ_TESTS_SIGNAL_TRANSFORM_DFT_MADE_SPEC_H
#define WYQ_TESTS_SIGNAL_TRANSFORM_DFT_MADE_SPEC_H

#include <vector>

#include "signal/transform/dft/dft.h"

namespace wyq::test {

using namespace wyq::WYQ_CODE::dft;

template <class T>
struct Made {
  std::vector<Wyq8u> mem, init, work;
  const DftSpec<T>* h = nullptr;
  Wyq8u* buf() { return h->workSize > 0 ? alignUp64(work.data()) : nullptr; }
};

template <class T>
bool make(int32_t n, Made<T>* m, bool real = false) {
  int32_t s, i, w;
  if (dftGetSize<T>(real, n, FftNoScale, 0, &s, &i, &w) != StatusOk) return false;
  m->mem.assign(s + 64, 0), m->init.assign(i + 64, 0), m->work.assign(w + 64, 0);
  Wyq8u* at = alignUp64(m->mem.data());
  const int32_t tag = sizeof(T) == 8 ? (real ? TagDFT_R_64f : TagDFT_C_64fc) : (real ? TagDFT_R_32f : TagDFT_C_32fc);
  if (dftInit<T>(real, tag, n, FftNoScale, 0, at, alignUp64(m->init.data())) != StatusOk) return false;
  m->h = reinterpret_cast<const DftSpec<T>*>(at);
  return true;
}

}  // namespace wyq::test

#endif
